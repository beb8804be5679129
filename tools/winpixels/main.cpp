// winpixels WINDOW X Y WIDTH HEIGHT [THRESHOLD [OUT.png]]: reads a rectangle
// of an X window (WINDOW as xdotool prints it, decimal) and prints, on one
// line, how many of its pixels have a colour channel above THRESHOLD (0-255,
// default 96) and the mean x and y of those pixels in window coordinates
// (0 0 when there are none); with OUT.png it also saves the rectangle as a
// picture. The black-box tests use it to watch the real game's window: where
// the ship is, whether shots fly.
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <cstdio>
#include <cstdlib>
#include <png.h>
#include <vector>

namespace {

bool save_png(const char *path, const std::vector<unsigned char> &rgb, int width, int height) {
    FILE *file = std::fopen(path, "wb");
    if (!file)
        return false;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    png_init_io(png, file);
    png_set_IHDR(png, info, width, height, 8, PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    for (int y = 0; y < height; y++)
        png_write_row(png, const_cast<unsigned char *>(&rgb[static_cast<size_t>(y) * width * 3]));
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    std::fclose(file);
    return true;
}

} // namespace

int main(int argc, char **argv) {
    if (argc < 6 || argc > 8) {
        std::fprintf(stderr, "usage: winpixels WINDOW X Y WIDTH HEIGHT [THRESHOLD [OUT.png]]\n");
        return 2;
    }
    const Window window = std::strtoul(argv[1], nullptr, 10);
    const int x0 = std::atoi(argv[2]), y0 = std::atoi(argv[3]);
    const int width = std::atoi(argv[4]), height = std::atoi(argv[5]);
    const unsigned threshold = argc >= 7 ? static_cast<unsigned>(std::atoi(argv[6])) : 96u;
    Display *display = XOpenDisplay(nullptr);
    if (!display) {
        std::fprintf(stderr, "winpixels: cannot open the display\n");
        return 1;
    }
    XImage *img = XGetImage(display, window, x0, y0, width, height, AllPlanes, ZPixmap);
    if (!img) {
        std::fprintf(stderr, "winpixels: cannot read the window\n");
        XCloseDisplay(display);
        return 1;
    }
    const int red_shift = __builtin_ctzl(img->red_mask),
              green_shift = __builtin_ctzl(img->green_mask),
              blue_shift = __builtin_ctzl(img->blue_mask);
    std::vector<unsigned char> rgb(static_cast<size_t>(width) * height * 3);
    long count = 0;
    double sum_x = 0, sum_y = 0;
    for (int y = 0; y < height; y++) {
        for (int x = 0; x < width; x++) {
            const unsigned long p = XGetPixel(img, x, y);
            const unsigned r = (p & img->red_mask) >> red_shift;
            const unsigned g = (p & img->green_mask) >> green_shift;
            const unsigned b = (p & img->blue_mask) >> blue_shift;
            unsigned char *out = &rgb[(static_cast<size_t>(y) * width + x) * 3];
            out[0] = static_cast<unsigned char>(r);
            out[1] = static_cast<unsigned char>(g);
            out[2] = static_cast<unsigned char>(b);
            if (r > threshold || g > threshold || b > threshold) {
                count++;
                sum_x += x0 + x;
                sum_y += y0 + y;
            }
        }
    }
    std::printf("%ld %.0f %.0f\n", count, count ? sum_x / count : 0.0, count ? sum_y / count : 0.0);
    XDestroyImage(img);
    XCloseDisplay(display);
    if (argc == 8 && !save_png(argv[7], rgb, width, height)) {
        std::fprintf(stderr, "winpixels: cannot write %s\n", argv[7]);
        return 1;
    }
    return 0;
}
