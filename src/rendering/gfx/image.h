// Decoded pictures: PNG files (RGB or RGBA, 8 or 16 bits per sample) become
// RGBA images with 8 bits per sample, top row first.
#pragma once

#include <cstdint>
#include <cstdio>
#include <vector>

struct image {
    int width, height;
    // width x height pixels, bytes R, G, B, A in memory order, top row first.
    uint32_t *bits;
};

// Decodes a PNG file; every failure is fatal.
image *image_make_from_png(const char *path);
// A PNG file's bytes, read whole, to be decoded later; a file that cannot
// be opened is fatal with image_make_from_png's message.
std::vector<uint8_t> image_read_png_file(const char *path);
// Decodes the bytes of a PNG file as image_make_from_png decodes the file.
image *image_make_from_png_bytes(const std::vector<uint8_t> &bytes);
// An image of the given size with its pixels set to 0, for pictures the program draws itself.
image *image_new(int width, int height);
void image_free(image *img);
// Encodes an image as an 8-bit RGBA PNG file, for tools that save what the
// game drew; 1 on success, 0 when the file cannot be written.
int image_write_png(const image *img, const char *path);
// Encodes an image as an 8-bit RGB PNG (every pixel's alpha left out) into a
// file the caller has opened and closes, quickly rather than small, for
// pictures of the screen; 1 on success (all of it handed to the system).
int image_write_png_opaque(const image *img, FILE *file);
