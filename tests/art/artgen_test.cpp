// The artwork generator: regenerating gives exactly the committed files, and
// every picture, model and font satisfies what the game's readers expect.
#include "rendering/gfx/image.h"
#include "test_support.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <dirent.h>
#include <memory>
#include <set>
#include <vector>

namespace {

// Checks the generator by comparing a fresh run with data/ byte for byte, and checks the committed
// pictures by measuring their pixels. The first test runs the tool into a scratch folder and
// derives the complete set of expected files from the three name lists. The other tests need no
// tool: they decode PNGs from data/ into a picture, whose pixel and averaging helpers supply the
// numbers for the assertions. A picture added here is also covered by the shape and colour type
// tests, which sort pictures by name patterns, so its name decides which rules it must meet.
const std::vector<std::string> PICTURES = {"bg.png",
                                           "envmap.png",
                                           "halo.png",
                                           "sphere-texture.png",
                                           "dna-texture.png",
                                           "explosion.png",
                                           "blue-explosion.png",
                                           "flare.png",
                                           "ring.png",
                                           "blue-ring.png",
                                           "arena-border-blue.png",
                                           "arena-border-red.png",
                                           "arena-border-0.png",
                                           "arena-border-1.png",
                                           "cursor.png",
                                           "crosshair-arrow.png",
                                           "spaceship-white.png",
                                           "shot-particle.png",
                                           "power-shot-particle.png",
                                           "duck-trail.png",
                                           "ninja-trail.png",
                                           "bomb.png",
                                           "bomb-flash.png",
                                           "laser-segment.png",
                                           "laser-bounce.png",
                                           "intro-logo.png",
                                           "key.png",
                                           "key-selected.png",
                                           "key-big.png",
                                           "key-big-selected.png",
                                           "shot-standard.png",
                                           "shot-power.png",
                                           "shot-homing.png",
                                           "shield.png",
                                           "powerup-extra-cannon.png",
                                           "powerup-bouncy-shots.png",
                                           "powerup-side-cannon.png",
                                           "powerup-power-shots.png",
                                           "powerup-shield.png",
                                           "powerup-extra-ship.png",
                                           "powerup-homing-missile.png",
                                           "powerup-laser.png",
                                           "ship-hull.png",
                                           "brute-armour.png",
                                           "rirozid-small.png",
                                           "rirozid-medium.png",
                                           "rirozid-big.png"};
// Each name stands for two generated files, an .obj and its .mtl.
const std::vector<std::string> MODELS = {"ship",      "sitting-duck", "jarhead",
                                         "brute",     "evolved-duck", "ninja",
                                         "fast-duck", "fast-jarhead", "bomber"};
// Each name adds a .fontdef to the expected files; the atlas picture of the same name is listed in
// PICTURES.
const std::vector<std::string> FONTS = {"rirozid-small", "rirozid-medium", "rirozid-big"};

std::string data_path(const std::string &name) {
    return source_path("data/" + name);
}

std::vector<std::string> list_folder(const std::string &path) {
    std::vector<std::string> names;
    DIR *d = opendir(path.c_str());
    // A folder that cannot be opened reads as empty, which then fails the comparison with the
    // expected names.
    if (!d)
        return names;
    // Skipping names with a leading dot also drops the "." and ".." entries that readdir reports.
    while (dirent *e = readdir(d))
        if (e->d_name[0] != '.')
            names.push_back(e->d_name);
    closedir(d);
    // readdir promises no order; sorting makes failures come out in the same order on each run.
    std::sort(names.begin(), names.end());
    return names;
}

struct picture {
    // The picture owns its image and releases it through image_free, so a picture can be moved but
    // not copied. It starts without an image, and the members below need one in place.
    std::unique_ptr<image, void (*)(image *)> img{nullptr, image_free};
    int w() const { return img->width; }
    int h() const { return img->height; }
    uint8_t r(int x, int y) const { return px(x, y) & 0xff; }
    uint8_t a(int x, int y) const { return px(x, y) >> 24; }
    // Rows are stored one after another with no padding, so in a picture 32 pixels wide (3, 2) is
    // bits[67]. Red sits in the lowest byte and alpha in the highest. Coordinates must lie inside
    // the picture, as nothing checks them here.
    uint32_t px(int x, int y) const { return img->bits[y * img->width + x]; }
    // Average alpha over a rectangle.
    double alpha(int x0, int y0, int x1, int y1) const {
        // x1 and y1 are exclusive, and the rectangle must hold at least one pixel because its area
        // is the divisor.
        double sum = 0;
        for (int y = y0; y < y1; y++)
            for (int x = x0; x < x1; x++)
                sum += a(x, y);
        // Scales the result to 0..1: alphas 255, 255, 0 and 0 over a 2 x 2 area give 510 / (4 *
        // 255) = 0.5.
        return sum / ((x1 - x0) * (y1 - y0) * 255.0);
    }
    // Average brightness (max of r, g, b) over a rectangle.
    double light(int x0, int y0, int x1, int y1) const {
        double sum = 0;
        for (int y = y0; y < y1; y++)
            for (int x = x0; x < x1; x++) {
                const uint32_t p = px(x, y);
                // Taking the strongest channel lets a pure blue pixel count as much as a white
                // one, so the red and blue variants are measured alike. Alpha plays no part.
                sum += std::max({p & 0xff, (p >> 8) & 0xff, (p >> 16) & 0xff});
            }
        return sum / ((x1 - x0) * (y1 - y0) * 255.0);
    }
};

picture load(const std::string &name) {
    picture p;
    p.img.reset(image_make_from_png(data_path(name).c_str()));
    return p;
}

// The PNG colour type from the file header: 2 RGB, 6 RGBA.
int colour_type(const std::string &name) {
    // The colour type is at offset 25: 8 bytes of signature, 8 of chunk length and type, 4 each
    // for width and height, then 1 for the bit depth.
    const std::string bytes = read_file(data_path(name));
    // A file too short to hold the header gives -1, which equals neither expected type and so
    // fails the test.
    return bytes.size() > 25 ? static_cast<unsigned char>(bytes[25]) : -1;
}

bool power_of_two(int v) {
    // v & (v - 1) clears the lowest set bit, which leaves zero only when there was just one: 64 &
    // 63 is 0, but 48 & 47 is 32. Zero would pass that step too, hence the first condition.
    return v > 0 && (v & (v - 1)) == 0;
}

} // namespace

TEST(Artgen, RegeneratesExactlyTheCommittedFiles) {
    SKIP_WITHOUT_TOOLS();
    scratch_dir out;
    const std::string command = tool_path("artgen") + " " + out.path;
    // A failed run ends the test here, since the comparisons below would only report its
    // consequences.
    ASSERT_EQ(std::system(command.c_str()), 0) << command;

    std::set<std::string> expected(PICTURES.begin(), PICTURES.end());
    for (const std::string &m : MODELS)
        expected.insert({m + ".obj", m + ".mtl"});
    for (const std::string &f : FONTS)
        expected.insert(f + ".fontdef");
    expected.insert("rirozid-font-licence.txt");
    const std::vector<std::string> made = list_folder(out.path);
    // Comparing whole sets catches a file the tool no longer makes as well as one that the lists
    // do not know.
    EXPECT_EQ(std::set<std::string>(made.begin(), made.end()), expected);
    // Comparing inside EXPECT_TRUE keeps the binary contents out of the failure text, which names
    // just the file.
    for (const std::string &name : made)
        EXPECT_TRUE(read_file(out.file(name)) == read_file(data_path(name)))
            << name << " differs from data/; regenerate with artgen and commit";
}

TEST(Artgen, PicturesHaveTheShapesTheirReadersExpect) {
    for (const std::string &name : PICTURES) {
        SCOPED_TRACE(name);
        const picture p = load(name);
        EXPECT_TRUE(power_of_two(p.w()) && power_of_two(p.h())) << p.w() << "x" << p.h();
        // The substrings also take in the blue variants: "explosion" matches blue-explosion.png
        // and "ring.png" matches blue-ring.png.
        const bool strip = name.find("explosion") != std::string::npos || name == "flare.png" ||
                           name.find("ring.png") != std::string::npos;
        // rfind with position 0 can match only at the start of the name, so it tests for a prefix.
        // Pictures in no group, such as the arena borders, need only power-of-two sides.
        const bool square =
            name.rfind("powerup-", 0) == 0 || name == "shield.png" || name == "bomb.png" ||
            name == "bomb-flash.png" || name == "intro-logo.png" || name == "spaceship-white.png" ||
            name == "key.png" || name == "key-selected.png" ||
            name.find("particle") != std::string::npos || name == "halo.png" || name == "bg.png" ||
            name == "envmap.png" || name == "laser-bounce.png" || name == "crosshair-arrow.png";
        if (strip) {
            // A strip 64 pixels high must therefore be 1024 wide.
            EXPECT_EQ(p.w(), 16 * p.h()); // sixteen square frames
        }
        if (square) {
            EXPECT_EQ(p.w(), p.h());
        }
        if (name.rfind("key-big", 0) == 0) {
            EXPECT_EQ(p.w(), 4 * p.h()); // drawn 200 x 50
        }
    }
}

TEST(Artgen, AlphaIsStoredWhereTheGameBlendsByIt) {
    // Additive and opaque pictures need no alpha; everything drawn with
    // source-alpha blending, the cursor and the atlases do.
    const std::set<std::string> without_alpha = {
        "bg.png",         "halo.png",      "sphere-texture.png", "dna-texture.png",
        "ring.png",       "blue-ring.png", "laser-segment.png",  "laser-bounce.png",
        "bomb-flash.png", "shield.png",    "ship-hull.png",      "brute-armour.png"};
    // The rule works both ways: a listed picture that gains an alpha channel fails just like an
    // unlisted one that loses it.
    for (const std::string &name : PICTURES)
        EXPECT_EQ(colour_type(name), without_alpha.count(name) ? 2 : 6) << name;
}

TEST(Artgen, CursorIsTwoColoursWithTheTipOnTheHotSpot) {
    const picture p = load("cursor.png");
    EXPECT_LE(p.w(), 32);
    EXPECT_LE(p.h(), 32);
    int white = 0, black = 0;
    for (int y = 0; y < p.h(); y++)
        for (int x = 0; x < p.w(); x++) {
            // Alpha alone sorts the pixels here: 210 and up counts as white, 128 to 209 as black,
            // and anything lower as neither. The colour channels are not read.
            const int a = p.a(x, y);
            white += a >= 210;
            black += a >= 128 && a < 210;
        }
    EXPECT_GE(p.a(0, 0), 210) << "the hot spot (0, 0) must be on the pointer's tip";
    EXPECT_GT(white, 60);
    EXPECT_GT(black, 30) << "white needs a black outline to show on light ground";
    // The pointer must leave over half of the picture uncovered, so at 32 x 32 fewer than 512
    // pixels may count.
    EXPECT_LT(white + black, p.w() * p.h() / 2);
}

TEST(Artgen, StripsStartBrightAndFadeOut) {
    for (const std::string name : {"explosion.png", "blue-explosion.png", "flare.png"}) {
        SCOPED_TRACE(name);
        const picture p = load(name);
        // Frames are square, so the strip's height is also the frame width: frame 0 covers x from
        // 0 to f and frame 15 covers 15 * f to 16 * f.
        const int f = p.h();
        const double first = p.alpha(0, 0, f, f), last = p.alpha(15 * f, 0, 16 * f, f);
        // The ratio below would also accept a strip that is almost invisible from the start, so
        // the first frame needs a minimum of its own.
        EXPECT_GT(first, 0.02);
        EXPECT_LT(last, first * 0.1);
    }
    // The rings are stored without alpha, so their fade has to show in the colours and is measured
    // with light().
    for (const std::string name : {"ring.png", "blue-ring.png"}) {
        SCOPED_TRACE(name);
        const picture p = load(name);
        const int f = p.h();
        EXPECT_LT(p.light(15 * f, 0, 16 * f, f), p.light(0, 0, f, f) * 0.1);
    }
}

TEST(Artgen, KeysLetTheirLabelShowThrough) {
    for (const std::string name :
         {"key.png", "key-selected.png", "key-big.png", "key-big-selected.png"}) {
        SCOPED_TRACE(name);
        const picture p = load(name);
        // The sampled square reaches a sixth of the height each way from the centre: for a key 64
        // high, r is 10 and the square is 20 x 20.
        const int cx = p.w() / 2, cy = p.h() / 2, r = p.h() / 6;
        EXPECT_LT(p.alpha(cx - r, cy - r, cx + r, cy + r), 0.3);
        // Samples a patch 6 wide and 2 high against the left edge at mid-height.
        EXPECT_GT(p.alpha(0, cy - 1, 6, cy + 1), 0.3) << "the frame shows at the key's edge";
    }
}

TEST(Artgen, TilingTexturesHaveNoSeams) {
    // Opposite edges must continue each other: the step across the seam is
    // no larger than the typical step between neighbouring pixels.
    for (const std::string name : {"sphere-texture.png", "dna-texture.png", "brute-armour.png"}) {
        SCOPED_TRACE(name);
        const picture p = load(name);
        // seam sums the red steps between opposite edges, and inner sums the steps between the two
        // middle columns and the two middle rows as a measure of the texture's usual roughness.
        double seam = 0, inner = 0;
        for (int y = 0; y < p.h(); y++) {
            seam += std::abs(p.r(0, y) - p.r(p.w() - 1, y));
            inner += std::abs(p.r(p.w() / 2, y) - p.r(p.w() / 2 - 1, y));
        }
        for (int x = 0; x < p.w(); x++) {
            seam += std::abs(p.r(x, 0) - p.r(x, p.h() - 1));
            inner += std::abs(p.r(x, p.h() / 2) - p.r(x, p.h() / 2 - 1));
        }
        // The second term allows about 4 levels per edge pixel, 512 in total for a 64 x 64
        // texture, so that a nearly flat texture with inner close to zero can still pass.
        EXPECT_LT(seam, 2.5 * inner + 4 * (p.w() + p.h()));
    }
    // The sky box shows the same face on all six sides: every edge must equal
    // every other edge, in either direction.
    const picture sky = load("bg.png");
    // The width serves for both directions, which relies on bg.png being square, as the shape test
    // requires.
    const int n = sky.w();
    int worst = 0;
    for (int i = 0; i < n; i++) {
        // The top edge is the reference. Comparing it with its own mirror image as well as with
        // the bottom, left and right edges covers both directions without testing each pair of
        // edges.
        const uint32_t top = sky.px(i, 0);
        for (uint32_t other :
             {sky.px(n - 1 - i, 0), sky.px(i, n - 1), sky.px(0, i), sky.px(n - 1, i)})
            for (int shift = 0; shift < 24; shift += 8)
                worst = std::max(worst, std::abs(static_cast<int>((top >> shift) & 0xff) -
                                                 static_cast<int>((other >> shift) & 0xff)));
    }
    // worst is the largest difference in a single colour channel over all the edge pixels, so one
    // bad pixel is enough to fail.
    EXPECT_LE(worst, 2);
}
