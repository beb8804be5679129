// Preloaded into a program that screenbench measures: every picture the
// program hands the X server (the software renderer's swap puts the frame
// with XPutImage or XShmPutImage) as large as a quarter of the screen or an
// 800 x 600 window, whichever is smaller, is a frame; its moment, in milliseconds of the monotonic clock, goes
// to the descriptor named by SCREENBENCH_FRAME_FD as a double. Any program
// drawn this way can be measured alike.
#include <X11/Xlib.h>
#include <X11/extensions/XShm.h>
#include <algorithm>
#include <cstdlib>
#include <ctime>
#include <dlfcn.h>
#include <unistd.h>

namespace {

constexpr unsigned long long SMALLEST_FRAME = 800ull * 600;

int frame_fd() {
    static const int fd = [] {
        const char *name = std::getenv("SCREENBENCH_FRAME_FD");
        return name ? std::atoi(name) : -1;
    }();
    return fd;
}

void tell(Display *display, unsigned width, unsigned height) {
    const int fd = frame_fd();
    if (fd < 0)
        return;
    const Screen *screen = DefaultScreenOfDisplay(display);
    const unsigned long long quarter =
        static_cast<unsigned long long>(screen->width) * screen->height / 4;
    if (1ull * width * height < std::min(quarter, SMALLEST_FRAME))
        return;
    timespec now;
    clock_gettime(CLOCK_MONOTONIC, &now);
    const double ms = now.tv_sec * 1e3 + now.tv_nsec / 1e6;
    if (write(fd, &ms, sizeof ms) != static_cast<ssize_t>(sizeof ms))
        return; // nobody is listening any more
}

template <typename F> F real(const char *name) {
    return reinterpret_cast<F>(dlsym(RTLD_NEXT, name));
}

} // namespace

extern "C" int XPutImage(Display *display, Drawable d, GC gc, XImage *image, int src_x, int src_y,
                         int dest_x, int dest_y, unsigned int width, unsigned int height) {
    using put =
        int (*)(Display *, Drawable, GC, XImage *, int, int, int, int, unsigned int, unsigned int);
    static const put next = real<put>("XPutImage");
    const int result = next(display, d, gc, image, src_x, src_y, dest_x, dest_y, width, height);
    tell(display, width, height);
    return result;
}

extern "C" Bool XShmPutImage(Display *display, Drawable d, GC gc, XImage *image, int src_x,
                             int src_y, int dest_x, int dest_y, unsigned int width,
                             unsigned int height, Bool send_event) {
    using put = Bool (*)(Display *, Drawable, GC, XImage *, int, int, int, int, unsigned int,
                         unsigned int, Bool);
    static const put next = real<put>("XShmPutImage");
    const Bool result =
        next(display, d, gc, image, src_x, src_y, dest_x, dest_y, width, height, send_event);
    tell(display, width, height);
    return result;
}
