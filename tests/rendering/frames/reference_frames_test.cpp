// The game's pictures at the figure level: the reference frames (the title's
// backdrop at three moments of its turn, the backdrop seen through rippling
// water, a battle) drawn again from a fresh start and compared with the
// committed ones, which only the refframes tool writes. How fast the tube
// twists and how it is wound, how far the water bends the scene and how
// smooth its ripples are, which colour each foe smokes in, the laser, bombs,
// shots and power-ups all show in them.
#include "reference_frames.h"

#include "core/options.h"
#include "rendering/gfx/image.h"
#include "test_support.h"

#include <SDL.h>
#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <map>
#include <memory>
#include <sstream>

namespace {

// Mesa's software renderer draws these frames the same, bit for bit, from
// run to run: over 17 runs of the refframes tool and 5 of this test, with 1,
// 2, 3, 4, 8 and the default number of rendering threads (LP_NUM_THREADS), at
// load averages of 4 to 10 (two busy processes beside it), no component of
// any pixel differed from the references. A pixel counts as different when
// one of its red, green and blue differs by more than this, one level above
// what was measured.
constexpr int TOLERANCE_LEVELS = 1;

struct image_deleter {
    void operator()(image *img) const { image_free(img); }
};
using image_ptr = std::unique_ptr<image, image_deleter>;

image_ptr copy_of(const image &frame) {
    image_ptr copy(image_new(frame.width, frame.height));
    std::memcpy(copy->bits, frame.bits, sizeof(uint32_t) * frame.width * frame.height);
    return copy;
}

std::map<std::string, image_ptr> &drawn() {
    static std::map<std::string, image_ptr> frames;
    return frames;
}

// Draws every reference frame once, from the game's own start, before the
// first case: the cases only compare, so they pass in any order.
class reference_frames_environment : public ::testing::Environment {
  public:
    void SetUp() override {
        ASSERT_EQ(sdl_video_init_patiently(), 0) << SDL_GetError();
        reference_frames_draw(
            KELVARIS_SOURCE_DIR, reference_frames_options(),
            [](const std::string &name, const image &frame) { drawn()[name] = copy_of(frame); });
    }
    void TearDown() override { drawn().clear(); }
};

const auto *registered = ::testing::AddGlobalTestEnvironment(new reference_frames_environment);

struct frame_difference {
    long pixels = 0;                                // pixels with a component beyond the tolerance
    int largest = 0;                                // largest difference of one component
    int left = 0, top = 0, right = -1, bottom = -1; // box of those pixels
};

frame_difference difference(const image &a, const image &b) {
    frame_difference d;
    d.left = a.width;
    d.top = a.height;
    for (int y = 0; y < a.height; y++)
        for (int x = 0; x < a.width; x++) {
            const auto *p = reinterpret_cast<const uint8_t *>(&a.bits[y * a.width + x]);
            const auto *q = reinterpret_cast<const uint8_t *>(&b.bits[y * b.width + x]);
            int pixel_largest = 0;
            for (int c = 0; c < 3; c++) // red, green, blue: the window has no alpha
                pixel_largest = std::max(pixel_largest, std::abs(p[c] - q[c]));
            d.largest = std::max(d.largest, pixel_largest);
            if (pixel_largest > TOLERANCE_LEVELS) {
                d.pixels++;
                d.left = std::min(d.left, x);
                d.top = std::min(d.top, y);
                d.right = std::max(d.right, x);
                d.bottom = std::max(d.bottom, y);
            }
        }
    return d;
}

// Where a frame that differs is written, for a developer to look at.
std::string actual_path(const std::string &name) {
    const std::string dir = std::string(KELVARIS_BUILD_DIR) + "/tests/frames-actual";
    std::filesystem::create_directories(dir);
    return dir + "/" + name + ".png";
}

::testing::AssertionResult as_its_reference(const std::string &name) {
    const auto found = drawn().find(name);
    if (found == drawn().end())
        return ::testing::AssertionFailure() << "no frame " << name << " was drawn";
    const image &frame = *found->second;
    const std::string reference_path = fixture_path("frames/" + name + ".png");
    image_ptr reference;
    {
        fatal_catcher catcher;
        try {
            reference.reset(image_make_from_png(reference_path.c_str()));
        } catch (const fatal_exception &e) {
            return ::testing::AssertionFailure() << reference_path << ": " << e.what();
        }
    }
    if (reference->width != frame.width || reference->height != frame.height)
        return ::testing::AssertionFailure()
               << name << " is drawn " << frame.width << " x " << frame.height
               << ", its reference is " << reference->width << " x " << reference->height;
    const frame_difference d = difference(frame, *reference);
    if (d.pixels == 0)
        return ::testing::AssertionSuccess();
    const std::string written = actual_path(name);
    image_write_png(&frame, written.c_str());
    return ::testing::AssertionFailure()
           << name << ": " << d.pixels << " pixels differ by more than " << TOLERANCE_LEVELS
           << " (largest difference " << d.largest << " of 255), between x " << d.left << " and "
           << d.right << ", y " << d.top << " and " << d.bottom
           << " (top left 0, 0); the frame drawn is " << written;
}

} // namespace

TEST(ReferenceFrames, TheTitleBackdropAtThreeMomentsOfItsTurn) {
    for (const char *name : {"title-030", "title-150", "title-300"})
        EXPECT_TRUE(as_its_reference(name));
}

TEST(ReferenceFrames, TheBackdropSeenThroughRipplingWater) {
    EXPECT_TRUE(as_its_reference("water"));
}

TEST(ReferenceFrames, ABattleWithSmokingFoesShotsBombsAPowerupAndLaserBeams) {
    EXPECT_TRUE(as_its_reference("battle"));
}
