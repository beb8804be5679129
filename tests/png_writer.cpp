// RGBA PNG writing for generated test pictures.
#include "png_writer.h"

#include "rendering/gfx/image.h"
#include "test_support.h"

#include <cstdio>
#include <png.h>

void write_image_png(const std::string &path, const image *img) {
    FILE *file = std::fopen(path.c_str(), "wb");
    ASSERT_NE(file, nullptr) << path;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    png_init_io(png, file);
    png_set_IHDR(png, info, img->width, img->height, 8, PNG_COLOR_TYPE_RGBA, PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    // The pixel words already hold R, G, B, A in memory order.
    for (int y = 0; y < img->height; y++)
        png_write_row(png, reinterpret_cast<png_bytep>(&img->bits[y * img->width]));
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    std::fclose(file);
}
