// Preloaded into a program that startbench times: at the first picture with
// anything on it that the program hands the X server (the software
// renderer's swap puts the frame with XPutImage or XShmPutImage; a window
// first shown all black does not count), writes one byte to the descriptor
// named by STARTBENCH_PICTURE_FD. Any program drawn this way can be timed
// alike.
#include <X11/Xlib.h>
#include <X11/extensions/XShm.h>
#include <cstdint>
#include <cstdlib>
#include <dlfcn.h>
#include <unistd.h>

namespace {

bool told = false;

bool blank(const XImage *image, int width, int height) {
    if (image->bits_per_pixel != 32)
        return false;
    for (int y = 0; y < height; y++) {
        const auto *row =
            reinterpret_cast<const uint32_t *>(image->data + y * image->bytes_per_line);
        for (int x = 0; x < width; x++)
            if (row[x] & 0x00ffffffu)
                return false;
    }
    return true;
}

void tell(const XImage *image, int width, int height) {
    if (told || blank(image, width, height))
        return;
    told = true;
    if (const char *fd = std::getenv("STARTBENCH_PICTURE_FD")) {
        const char byte = 'p';
        if (write(std::atoi(fd), &byte, 1) != 1)
            told = true; // nobody is listening: nothing more to do
    }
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
    tell(image, static_cast<int>(width), static_cast<int>(height));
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
    tell(image, static_cast<int>(width), static_cast<int>(height));
    return result;
}
