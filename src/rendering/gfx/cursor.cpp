// The hardware cursor from a picture's alpha channel.
#include "rendering/gfx/cursor.h"

#include "rendering/gfx/image.h"
#include "util/fatal.h"

#include <cstddef>

namespace {

// Sorts each pixel by its alpha into white, black or clear and records that as one bit in each of
// two planes. cursor_planes_from_png decodes the picture, has cursor_make_planes build the planes,
// and frees the picture.
constexpr int WHITE_ALPHA = 210; // and above: white
constexpr int BLACK_ALPHA = 128; // and above, below white: black; below: clear

int alpha_of(uint32_t pixel) {
    const uint8_t *bytes = reinterpret_cast<const uint8_t *>(&pixel);
    return bytes[3]; // R, G, B, A in memory order
}

} // namespace

cursor_planes cursor_make_planes(const image *img) {
    cursor_planes planes;
    // Rounds up to whole bytes: 20 becomes 24, and 24 stays 24. The added columns are never
    // written and stay clear.
    const int w = (img->width + 7) / 8 * 8;
    GAME_ASSERT(w >= img->width);
    planes.width = w;
    planes.height = img->height;
    const int row_bytes = w / 8;
    planes.data.assign(static_cast<size_t>(row_bytes) * img->height, 0);
    planes.mask.assign(planes.data.size(), 0);
    const uint32_t *p = img->bits;
    for (int y = 0; y < img->height; y++) {
        for (int x = 0; x < img->width; x++, p++) {
            const int alpha = alpha_of(*p);
            const size_t byte = static_cast<size_t>(y) * row_bytes + x / 8;
            // The leftmost pixel is the highest bit: x 10 falls in byte 1 of its row with bit
            // 0x20.
            const uint8_t bit = static_cast<uint8_t>(0x80u >> (x % 8));
            if (alpha >= WHITE_ALPHA) {
                planes.mask[byte] |= bit;
            } else if (alpha >= BLACK_ALPHA) {
                planes.mask[byte] |= bit;
                planes.data[byte] |= bit;
            }
        }
    }
    GAME_ASSERT(p == &img->bits[img->width * img->height]);
    return planes;
}

cursor_planes cursor_planes_from_png(const char *path) {
    image *img = image_make_from_png(path);
    cursor_planes planes = cursor_make_planes(img);
    // The planes hold their own data, so the picture can go.
    image_free(img);
    return planes;
}
