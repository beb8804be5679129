// PNG decoding through libpng into RGBA images, and the encoding back.
#include "rendering/gfx/image.h"

#include "util/fatal.h"

#include <cerrno>
#include <csetjmp>
#include <cstdio>
#include <cstring>
#include <png.h>

namespace {

// Converts one stored row into RGBA pixels, keeping the high byte of 16-bit samples.
void convert_row(uint8_t *out, const uint8_t *row, int width, int channels, int bit_depth) {
    const int step = bit_depth == 8 ? 1 : 2;
    for (int x = 0; x < width; x++) {
        const uint8_t *pixel = row + x * channels * step;
        out[4 * x + 0] = pixel[0];
        out[4 * x + 1] = pixel[step];
        out[4 * x + 2] = pixel[2 * step];
        out[4 * x + 3] = channels == 4 ? pixel[3 * step] : 255;
    }
}

// Everything that needs cleaning up when libpng jumps out with an error.
struct png_reader {
    const std::vector<uint8_t> *bytes = nullptr;
    size_t position = 0;
    png_structp png = nullptr;
    png_infop info = nullptr;

    ~png_reader() {
        if (png)
            png_destroy_read_struct(&png, info ? &info : nullptr, nullptr);
    }
};

// libpng's reads, from the bytes in memory; reading past their end is an error of the file.
void read_bytes(png_structp png, png_bytep out, png_size_t length) {
    auto *reader = static_cast<png_reader *>(png_get_io_ptr(png));
    if (length > reader->bytes->size() - reader->position)
        png_error(png, "the file ends early");
    std::memcpy(out, reader->bytes->data() + reader->position, length);
    reader->position += length;
}

// Reads the whole picture with no transforms; returns false if libpng reported an error.
bool read_png(png_reader *reader) {
    if (setjmp(png_jmpbuf(reader->png)))
        return false;
    png_set_read_fn(reader->png, reader, read_bytes);
    png_read_png(reader->png, reader->info, PNG_TRANSFORM_IDENTITY, nullptr);
    return true;
}

// An image whose pixels the caller sets, every one.
image *image_for_decoding(int width, int height) {
    image *img = new image;
    img->width = width;
    img->height = height;
    img->bits = new uint32_t[static_cast<size_t>(width) * static_cast<size_t>(height)];
    return img;
}

} // namespace

image *image_new(int width, int height) {
    image *img = new image;
    img->width = width;
    img->height = height;
    img->bits = new uint32_t[static_cast<size_t>(width) * static_cast<size_t>(height)]();
    return img;
}

std::vector<uint8_t> image_read_png_file(const char *path) {
    FILE *file = std::fopen(path, "rb");
    if (!file)
        fatal_error("image_make_from_png: failed to open `%s': %s", path, std::strerror(errno));
    std::vector<uint8_t> bytes;
    uint8_t chunk[65536];
    size_t n;
    while ((n = std::fread(chunk, 1, sizeof chunk, file)) > 0)
        bytes.insert(bytes.end(), chunk, chunk + n);
    // A read that fails midway leaves the file short, which decoding refuses.
    std::fclose(file);
    return bytes;
}

image *image_make_from_png(const char *path) {
    return image_make_from_png_bytes(image_read_png_file(path));
}

image *image_make_from_png_bytes(const std::vector<uint8_t> &bytes) {
    png_reader reader;
    reader.bytes = &bytes;
    reader.png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    if (!reader.png)
        fatal_error("png_create_read_struct");
    reader.info = png_create_info_struct(reader.png);
    if (!reader.info)
        fatal_error("png_create_info_struct");
    if (!read_png(&reader))
        fatal_error("png error");

    const int color_type = png_get_color_type(reader.png, reader.info);
    const int bit_depth = png_get_bit_depth(reader.png, reader.info);
    int channels;
    if (color_type == PNG_COLOR_TYPE_RGB_ALPHA) {
        if (bit_depth != 8)
            GAME_ASSERT(bit_depth == 16);
        channels = 4;
    } else if (color_type == PNG_COLOR_TYPE_RGB) {
        channels = 3;
    } else {
        fatal_error("invalid color type");
    }

    const int width = static_cast<int>(png_get_image_width(reader.png, reader.info));
    const int height = static_cast<int>(png_get_image_height(reader.png, reader.info));
    png_bytepp rows = png_get_rows(reader.png, reader.info);
    image *img = image_for_decoding(width, height);
    for (int y = 0; y < height; y++)
        convert_row(reinterpret_cast<uint8_t *>(img->bits + static_cast<size_t>(y) * width),
                    rows[y], width, channels, bit_depth);
    return img;
}

void image_free(image *img) {
    if (!img)
        return;
    delete[] img->bits;
    delete img;
}

namespace {

// Everything that needs cleaning up when libpng jumps out with an error.
struct png_writer {
    FILE *file = nullptr;
    bool owns_file = true;
    png_structp png = nullptr;
    png_infop info = nullptr;

    ~png_writer() {
        if (png)
            png_destroy_write_struct(&png, info ? &info : nullptr);
        if (file && owns_file)
            std::fclose(file);
    }
};

bool write_png(png_writer *writer, const image *img, bool opaque) {
    if (setjmp(png_jmpbuf(writer->png)))
        return false;
    png_init_io(writer->png, writer->file);
    png_set_IHDR(writer->png, writer->info, img->width, img->height, 8,
                 opaque ? PNG_COLOR_TYPE_RGB : PNG_COLOR_TYPE_RGBA, PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    if (opaque) {
        // A picture of the screen is written while the game plays on: the
        // quickest compression, for somewhat more bytes than the default.
        png_set_compression_level(writer->png, 1);
        png_set_filter(writer->png, PNG_FILTER_TYPE_BASE, PNG_FILTER_SUB);
    }
    png_write_info(writer->png, writer->info);
    // The pixel words already hold R, G, B, A in memory order; an opaque
    // picture leaves each A out.
    if (opaque)
        png_set_filler(writer->png, 0, PNG_FILLER_AFTER);
    for (int y = 0; y < img->height; y++)
        png_write_row(writer->png,
                      reinterpret_cast<png_bytep>(&img->bits[static_cast<size_t>(y) * img->width]));
    png_write_end(writer->png, nullptr);
    return true;
}

// A failed write is the caller's to report, in its own words: libpng says
// nothing, and the system's error stays as the failure left it.
[[noreturn]] void quiet_write_error(png_structp png, png_const_charp) {
    png_longjmp(png, 1);
}

void quiet_warning(png_structp, png_const_charp) {}

// Writes into writer's file, which the caller has opened.
int write_png_file(png_writer *writer, const image *img, bool opaque) {
    writer->png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, quiet_write_error,
                                          quiet_warning);
    if (!writer->png)
        return 0;
    writer->info = png_create_info_struct(writer->png);
    if (!writer->info)
        return 0;
    return write_png(writer, img, opaque) && std::fflush(writer->file) == 0 ? 1 : 0;
}

} // namespace

int image_write_png(const image *img, const char *path) {
    png_writer writer;
    writer.file = std::fopen(path, "wb");
    if (!writer.file)
        return 0;
    return write_png_file(&writer, img, false);
}

int image_write_png_opaque(const image *img, FILE *file) {
    png_writer writer;
    writer.file = file;
    writer.owns_file = false;
    return write_png_file(&writer, img, true);
}
