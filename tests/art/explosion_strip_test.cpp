// The fireball strips (explosion.png, blue-explosion.png): sixteen frames
// that grow from a small bright core with soft edges, and fade through the
// last frames instead of stopping on empty ones.
#include "rendering/gfx/image.h"
#include "test_support.h"

#include <algorithm>
#include <memory>

namespace {

constexpr int FRAMES = 16;

struct strip {
    std::unique_ptr<image, void (*)(image *)> img{nullptr, image_free};
    int frame_size() const { return img->height; }
    uint32_t px(int frame, int x, int y) const {
        return img->bits[y * img->width + frame * frame_size() + x];
    }
    double alpha(int frame, int x, int y) const { return (px(frame, x, y) >> 24) / 255.0; }
    double light(int frame, int x, int y) const {
        const uint32_t p = px(frame, x, y);
        return std::max({p & 0xff, (p >> 8) & 0xff, (p >> 16) & 0xff}) / 255.0;
    }
    double mean_alpha(int frame) const {
        double sum = 0;
        for (int y = 0; y < frame_size(); y++)
            for (int x = 0; x < frame_size(); x++)
                sum += alpha(frame, x, y);
        return sum / (frame_size() * frame_size());
    }
    // Pixels covered at least a little, and of those the ones only partly covered.
    void coverage(int frame, int *touched, int *partial) const {
        *touched = *partial = 0;
        for (int y = 0; y < frame_size(); y++)
            for (int x = 0; x < frame_size(); x++) {
                const double a = alpha(frame, x, y);
                *touched += a > 0.05;
                *partial += a > 0.05 && a < 0.9;
            }
    }
};

strip load(const std::string &name) {
    strip s;
    s.img.reset(image_make_from_png(source_path("data/" + name).c_str()));
    return s;
}

} // namespace

class ExplosionStrip : public testing::TestWithParam<const char *> {};

TEST_P(ExplosionStrip, StartsAsASoftBrightCoreAndGrows) {
    const strip s = load(GetParam());
    ASSERT_EQ(s.img->width, FRAMES * s.frame_size());
    const int c = s.frame_size() / 2;
    // White-hot in the middle...
    EXPECT_GT(s.light(0, c, c), 0.9);
    EXPECT_GT(s.alpha(0, c, c), 0.8);
    // ...small, and soft at its edge, not a hard disc.
    int touched0, partial0;
    s.coverage(0, &touched0, &partial0);
    EXPECT_LT(touched0, s.frame_size() * s.frame_size() / 4);
    EXPECT_GT(partial0, touched0 * 2 / 5);
    // The ball swells over the first half of the strip.
    int touched6, partial6;
    s.coverage(6, &touched6, &partial6);
    EXPECT_GT(touched6, 2 * touched0);
}

TEST_P(ExplosionStrip, FadesThroughItsLastFramesWithoutEmptyOnes) {
    const strip s = load(GetParam());
    double peak = 0;
    for (int f = 0; f < FRAMES; f++) {
        SCOPED_TRACE(f);
        const double a = s.mean_alpha(f);
        EXPECT_GT(a, 0.0015) << "an empty frame";
        peak = std::max(peak, a);
    }
    for (int f = 11; f < FRAMES; f++) {
        SCOPED_TRACE(f);
        EXPECT_LT(s.mean_alpha(f), s.mean_alpha(f - 1)) << "fading";
    }
    EXPECT_LT(s.mean_alpha(FRAMES - 1), 0.1 * peak);
}

INSTANTIATE_TEST_SUITE_P(Fireballs, ExplosionStrip,
                         testing::Values("explosion.png", "blue-explosion.png"));
