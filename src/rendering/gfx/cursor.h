// The mouse pointer: a two-colour hardware cursor made from the alpha channel
// of a picture. Opaque pixels are white, half-opaque ones black (the dark edge
// that keeps the pointer readable on light backgrounds), the rest clear.
#pragma once

#include <cstdint>
#include <vector>

struct image;

// The two bit planes of a cursor, most significant bit first, width / 8 bytes a row.
struct cursor_planes {
    int width; // the image width rounded up to a multiple of 8
    int height;
    std::vector<uint8_t> data, mask;
};

cursor_planes cursor_make_planes(const image *img);
// Decodes the picture into the cursor's planes (its hot spot is the top left);
// the platform makes the window's cursor from them.
cursor_planes cursor_planes_from_png(const char *path);
