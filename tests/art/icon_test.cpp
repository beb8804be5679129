// The desktop icons: regenerating gives the committed files, and each size
// is a square picture with clear corners and the ship bright in its middle.
#include "rendering/gfx/image.h"
#include "test_support.h"

#include <algorithm>
#include <cstdlib>
#include <memory>

namespace {

const int SIZES[] = {48, 128, 256};

std::string icon_name(int size) {
    return "kelvaris-" + std::to_string(size) + ".png";
}

using image_ptr = std::unique_ptr<image, void (*)(image *)>;

image_ptr load(const std::string &path) {
    return {image_make_from_png(path.c_str()), image_free};
}

unsigned channel(const image &img, int x, int y, int shift) {
    return (img.bits[y * img.width + x] >> shift) & 0xff;
}

} // namespace

TEST(Icon, RegeneratesExactlyTheCommittedFiles) {
    SKIP_WITHOUT_TOOLS();
    scratch_dir out;
    const std::string command = tool_path("artgen") + " --icons " + out.path;
    ASSERT_EQ(std::system(command.c_str()), 0) << command;
    for (int size : SIZES) {
        SCOPED_TRACE(size);
        const std::string made = read_file(out.file(icon_name(size)));
        ASSERT_FALSE(made.empty());
        EXPECT_TRUE(made == read_file(source_path("dist/icons/" + icon_name(size))))
            << "differs from dist/icons; regenerate with artgen --icons dist/icons and commit";
    }
}

TEST(Icon, EverySizeIsASquareTileWithTheShipInTheMiddle) {
    for (int size : SIZES) {
        SCOPED_TRACE(size);
        const image_ptr img = load(source_path("dist/icons/" + icon_name(size)));
        ASSERT_EQ(img->width, size);
        ASSERT_EQ(img->height, size);
        // The tile's rounded corners leave the picture's corners clear.
        for (int x : {0, size - 1})
            for (int y : {0, size - 1})
                EXPECT_EQ(channel(*img, x, y, 24), 0u) << x << "," << y;
        // The tile itself is opaque a little inside each edge's middle.
        const int in = size / 8;
        for (auto [x, y] : {std::pair{size / 2, in}, std::pair{size / 2, size - 1 - in},
                            std::pair{in, size / 2}, std::pair{size - 1 - in, size / 2}})
            EXPECT_EQ(channel(*img, x, y, 24), 255u) << x << "," << y;
        // The white ship covers much of the middle third, while the water
        // at the tile's edge is dark.
        int white = 0, total = 0;
        for (int y = size / 3; y < 2 * size / 3; y++)
            for (int x = size / 3; x < 2 * size / 3; x++, total++)
                white += std::min({channel(*img, x, y, 0), channel(*img, x, y, 8),
                                   channel(*img, x, y, 16)}) > 200;
        EXPECT_GT(white, total / 3);
        EXPECT_LT(channel(*img, size / 2, in, 0), 60u) << "water red at the top edge";
    }
}
