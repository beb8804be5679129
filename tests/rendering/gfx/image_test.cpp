/*
 * Decodes PNG files written on the spot and compares the pixels, or the fatal message, with what
 * is expected. write_png makes the files from raw samples through libpng, so a test controls the
 * exact colour type and depth. RGB and RGBA at 8 or 16 bits must load; palette, grey, damaged and
 * missing files must end in a fatal error. The last test lets that error really end a process, to
 * check the exit status and the printed text.
 */
#include "rendering/gfx/image.h"

#include "util/fatal.h"
#include "test_support.h"

#include <png.h>
#include <vector>

namespace {

// Writes a PNG with the given colour type and depth from raw sample bytes.
void write_png(const std::string &path, int width, int height, int color_type, int depth,
               const std::vector<uint8_t> &samples) {
    // ASSERT_NE returns from the function it stands in, so write_png has to return void.
    FILE *f = std::fopen(path.c_str(), "wb");
    ASSERT_NE(f, nullptr);
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    png_init_io(png, f);
    png_set_IHDR(png, info, width, height, depth, color_type, PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    // The palette must be set before png_write_info, which writes the chunks that go ahead of the
    // pixel data.
    if (color_type == PNG_COLOR_TYPE_PALETTE) {
        png_color palette[2] = {{255, 0, 0}, {0, 0, 255}};
        png_set_PLTE(png, info, palette, 2);
    }
    png_write_info(png, info);
    // The row length is derived from the samples: 24 bytes for a 2 x 2 picture of 16-bit RGB give
    // 12 a row. Rows must therefore be given in full, without padding.
    const size_t row_bytes = samples.size() / height;
    for (int y = 0; y < height; y++)
        png_write_row(png, const_cast<uint8_t *>(&samples[y * row_bytes]));
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    std::fclose(f);
}

// Red goes in the lowest byte and alpha in the highest. Alpha is widened to unsigned first, since
// 128 or more shifted by 24 would not fit an int.
uint32_t rgba(uint8_t r, uint8_t g, uint8_t b, uint8_t a) {
    return r | (g << 8) | (b << 16) | (static_cast<uint32_t>(a) << 24);
}

} // namespace

TEST(Image, DecodesEveryAcceptedLayout) {
    scratch_dir dir;
    // A 16-bit sample stands high byte first and keeps that byte alone: 0xfe 0xff becomes 0xfe,
    // where rounding would give 0xff. Layouts without alpha come out with alpha 255.
    struct {
        const char *name;
        int color_type, depth;
        std::vector<uint8_t> samples; // 2 x 2 pixels
        uint32_t top_left, bottom_right;
    } cases[] = {
        {"rgb8", PNG_COLOR_TYPE_RGB, 8, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12},
         rgba(1, 2, 3, 255), rgba(10, 11, 12, 255)},
        {"rgba8", PNG_COLOR_TYPE_RGB_ALPHA, 8,
         {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16},
         rgba(1, 2, 3, 4), rgba(13, 14, 15, 16)},
        {"rgb16", PNG_COLOR_TYPE_RGB, 16,
         {0x12, 0x34, 0x56, 0x78, 0x9a, 0xbc, 0, 0, 0, 0, 0, 0,
          0, 0, 0, 0, 0, 0, 0xfe, 0xff, 0x01, 0x00, 0x80, 0x7f},
         rgba(0x12, 0x56, 0x9a, 255), rgba(0xfe, 0x01, 0x80, 255)},
        {"rgba16", PNG_COLOR_TYPE_RGB_ALPHA, 16,
         {0xaa, 0x01, 0xbb, 0x02, 0xcc, 0x03, 0xdd, 0x04, 0, 0, 0, 0, 0, 0, 0, 0,
          0, 0, 0, 0, 0, 0, 0, 0, 0x11, 0xff, 0x22, 0xff, 0x33, 0xff, 0x44, 0xff},
         rgba(0xaa, 0xbb, 0xcc, 0xdd), rgba(0x11, 0x22, 0x33, 0x44)},
    };
    for (const auto &c : cases) {
        const std::string path = dir.file(std::string(c.name) + ".png");
        write_png(path, 2, 2, c.color_type, c.depth, c.samples);
        image *img = image_make_from_png(path.c_str());
        EXPECT_EQ(img->width, 2);
        EXPECT_EQ(img->height, 2);
        EXPECT_EQ(img->bits[0], c.top_left) << c.name;
        EXPECT_EQ(img->bits[3], c.bottom_right) << c.name;
        image_free(img);
    }
}

TEST(Image, RejectedFiles) {
    scratch_dir dir;
    write_png(dir.file("palette.png"), 2, 1, PNG_COLOR_TYPE_PALETTE, 8, {0, 1});
    write_png(dir.file("grey.png"), 2, 1, PNG_COLOR_TYPE_GRAY, 8, {0, 255});
    write_png(dir.file("grey-alpha.png"), 1, 1, PNG_COLOR_TYPE_GRAY_ALPHA, 8, {9, 255});
    // Forty bytes hold the signature and the header chunk (8 + 25) and break off inside the next
    // chunk's head. The file is grey too, yet the read error is what gets reported.
    write_file(dir.file("truncated.png"), read_file(dir.file("grey.png")).substr(0, 40));
    write_file(dir.file("text.png"), "not a picture");
    struct {
        std::string file, message;
    } cases[] = {
        {"palette.png", "invalid color type"},
        {"grey.png", "invalid color type"},
        {"grey-alpha.png", "invalid color type"},
        {"truncated.png", "png error"},
        {"text.png", "png error"},
        {"missing.png", "image_make_from_png: failed to open `" + dir.file("missing.png") +
                            "': No such file or directory"},
    };
    for (const auto &c : cases) {
        const std::string path = dir.file(c.file);
        EXPECT_EQ(fatal_message_of([&] { image_make_from_png(path.c_str()); }), c.message);
    }
}

TEST(Image, FatalErrorEndsTheProgramWithStatusOne) {
    // The dying program is started afresh for this case alone: a copy forked
    // from a program whose earlier cases opened the GL window (and its
    // renderer's threads) has the leak checker's warnings about those threads
    // in its last words.
    const std::string style = GTEST_FLAG_GET(death_test_style);
    // The style is a global flag, so the old value is kept and put back below for the other tests.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    scratch_dir dir;
    write_png(dir.file("grey.png"), 1, 1, PNG_COLOR_TYPE_GRAY, 8, {0});
    const std::string path = dir.file("grey.png");
    // EXPECT rather than ASSERT, so a failure still reaches the line that restores the style. The
    // anchors demand that the message is the whole of the error output.
    EXPECT_EXIT(image_make_from_png(path.c_str()), ::testing::ExitedWithCode(1),
                "^FATAL: invalid color type\n$");
    GTEST_FLAG_SET(death_test_style, style);
}
