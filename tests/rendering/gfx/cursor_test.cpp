// The two-colour cursor from a picture's alpha channel.
#include "rendering/gfx/cursor.h"
#include "rendering/gfx/image.h"
#include "test_support.h"

#include <cstring>
#include <gtest/gtest.h>

namespace {

// A pixel with the given alpha and colours that must not matter.
uint32_t pixel(uint8_t alpha) {
    uint32_t p;
    // The bytes are laid out in memory order and copied in, so alpha is the fourth byte whatever
    // the machine's byte order.
    const uint8_t bytes[4] = {0x12, 0xff, 0x00, alpha};
    std::memcpy(&p, bytes, 4);
    return p;
}

// Reads one pixel of a packed plane, eight to a byte with the leftmost in the highest bit: x = 10
// is byte 1 of its row, bit 7 - 2 = 5. row_bytes must come from the padded width, not from the
// picture's own.
bool bit(const std::vector<uint8_t> &plane, int row_bytes, int x, int y) {
    return (plane[static_cast<size_t>(y) * row_bytes + x / 8] >> (7 - x % 8)) & 1;
}

} // namespace

TEST(Cursor, AlphaDecidesWhiteBlackOrClear) {
    // Alpha from 210 up gives white (mask bit alone), 128 to 209 gives black (both bits) and
    // anything below 128 clear (neither). The cases sit on both sides of each limit.
    struct {
        uint8_t alpha;
        bool mask, data;
    } cases[] = {{255, true, false}, {210, true, false},  {209, true, true},
                 {128, true, true},  {127, false, false}, {0, false, false}};
    image *img = image_new(12, 6);
    for (int i = 0; i < 6; i++)
        img->bits[i * 12 + i + 3] = pixel(cases[i].alpha); // one pixel a row, on a diagonal
    const cursor_planes planes = cursor_make_planes(img);
    EXPECT_EQ(planes.width, 16);
    EXPECT_EQ(planes.height, 6);
    // Twelve columns round up to sixteen, which is two bytes a row, times six rows. The diagonal
    // covers columns 3 to 8, so its last pixel falls in the second byte.
    ASSERT_EQ(planes.data.size(), 12u);
    for (int i = 0; i < 6; i++) {
        SCOPED_TRACE(static_cast<int>(cases[i].alpha));
        EXPECT_EQ(bit(planes.mask, 2, i + 3, i), cases[i].mask);
        EXPECT_EQ(bit(planes.data, 2, i + 3, i), cases[i].data);
    }
    image_free(img);
}

TEST(Cursor, ATwelvePixelWideImageGivesSixteenColumnsTheLastFourClear) {
    image *img = image_new(12, 2);
    for (int i = 0; i < 24; i++)
        img->bits[i] = pixel(255);
    const cursor_planes planes = cursor_make_planes(img);
    ASSERT_EQ(planes.width, 16);
    // Most significant bit first: columns 0-7 fill the first byte, 8-11 the high half of the
    // second.
    for (int y = 0; y < 2; y++) {
        EXPECT_EQ(planes.mask[y * 2], 0xff);
        EXPECT_EQ(planes.mask[y * 2 + 1], 0xf0);
        EXPECT_EQ(planes.data[y * 2], 0x00);
        EXPECT_EQ(planes.data[y * 2 + 1], 0x00);
    }
    image_free(img);
}

TEST(Cursor, AWidthOfEightNeedsNoPadding) {
    image *img = image_new(8, 1);
    // Column 7 is the lowest bit of the byte, and alpha 150 lies in the black range, so both
    // planes hold 0x01.
    img->bits[7] = pixel(150);
    const cursor_planes planes = cursor_make_planes(img);
    EXPECT_EQ(planes.width, 8);
    EXPECT_EQ(planes.mask, std::vector<uint8_t>{0x01});
    EXPECT_EQ(planes.data, std::vector<uint8_t>{0x01});
    image_free(img);
}

TEST(Cursor, TheShippedPointerIsWhiteWithADarkEdge) {
    image *img = image_make_from_png(source_path("data/cursor.png").c_str());
    const cursor_planes planes = cursor_make_planes(img);
    // The planes may be wider than the picture, so the row length is taken from them.
    const int row_bytes = planes.width / 8;
    auto white = [&](int x, int y) {
        return bit(planes.mask, row_bytes, x, y) && !bit(planes.data, row_bytes, x, y);
    };
    auto clear = [&](int x, int y) { return !bit(planes.mask, row_bytes, x, y); };
    int whites = 0, blacks = 0;
    // The loops stop at the picture's own width, which keeps padding columns out of the counts.
    for (int y = 0; y < img->height; y++)
        for (int x = 0; x < img->width; x++) {
            if (bit(planes.data, row_bytes, x, y))
                blacks++;
            if (!white(x, y))
                continue;
            whites++;
            // No white pixel touches a clear one: there is always black between.
            const int dx[4] = {1, -1, 0, 0}, dy[4] = {0, 0, 1, -1};
            for (int d = 0; d < 4; d++) {
                const int nx = x + dx[d], ny = y + dy[d];
                // Neighbours beyond the picture are skipped, so a white pixel on its border
                // passes, as the tip may.
                if (nx >= 0 && ny >= 0 && nx < img->width && ny < img->height) {
                    EXPECT_FALSE(clear(nx, ny)) << x << "," << y;
                }
            }
        }
    EXPECT_GT(whites, 50);
    EXPECT_GT(blacks, 30);
    // The tip is the hot spot at the top left.
    EXPECT_FALSE(clear(0, 0));
    image_free(img);
}
