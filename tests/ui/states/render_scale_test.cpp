// The render scale through the real main loop: below 100 % the scene is
// drawn smaller and scaled up (softer, but the same picture), while the HUD
// and text are drawn at the window's full size, exactly as at 100 %; the
// YUV frame dump writes the picture shown, at the window's size.
#include "states_support.h"

#include "app/driver.h"
#include "app/yuv.h"
#include "core/display.h"
#include "core/game_state.h"
#include "core/options.h"
#include "core/settings.h"
#include "rendering/fx/water_draw.h"
#include "rendering/gfx/image.h"
#include "rendering/gfx/render_scale.h"
#include "simulation/game/in_game.h"
#include "test_support.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <vector>
#include <fcntl.h>
#include <unistd.h>

namespace {

struct box {
    int left, top, right, bottom; // window pixels, top row 0
};

// The score in the top left corner, and the middle of the arena (clear of
// the HUD), in whatever window the tests before left.
box score_box() {
    return {0, 0, screen_width / 4, screen_height / 15};
}
box arena_box() {
    return {screen_width * 5 / 16, screen_height / 4, screen_width * 11 / 16, screen_height * 3 / 4};
}
box whole_window() {
    return {0, 0, screen_width, screen_height};
}

struct difference {
    long pixels; // pixels that differ at all
    double mean; // mean difference of a colour component
};

difference compare(const image &a, const image &b, box r) {
    difference d{0, 0.0};
    long components = 0, total = 0;
    for (int y = r.top; y < r.bottom; y++)
        for (int x = r.left; x < r.right; x++) {
            const auto *p = reinterpret_cast<const uint8_t *>(&a.bits[y * a.width + x]);
            const auto *q = reinterpret_cast<const uint8_t *>(&b.bits[y * b.width + x]);
            bool differs = false;
            for (int k = 0; k < 3; k++) {
                total += std::abs(p[k] - q[k]);
                differs = differs || p[k] != q[k];
                components++;
            }
            d.pixels += differs;
        }
    d.mean = static_cast<double>(total) / static_cast<double>(components);
    return d;
}

// The same moment of play drawn at a scale: a frame drawn between ticks, so
// nothing moves from one drawing to the next.
image frame_at(int percent) {
    options.render_scale = percent;
    driver_pass_between(0.5f);
    const image *f = driver_frame();
    image copy = *f;
    copy.bits = new uint32_t[static_cast<size_t>(f->width) * f->height];
    std::copy(f->bits, f->bits + static_cast<size_t>(f->width) * f->height, copy.bits);
    return copy;
}

class RenderScale : public ::testing::Test {
  protected:
    void SetUp() override {
        saved_scale = options.render_scale;
        saved_smooth = options.smooth_motion;
        options.smooth_motion = 1;
        start_game();
        for (int i = 0; i < 200 && inner_state.state != IS_IN_GAME; i++)
            driver_run_ticks(1);
        ASSERT_EQ(inner_state.state, IS_IN_GAME);
        driver_run_ticks(30); // the score on the HUD, foes rising
        driver_set_drawing(1);
        driver_set_capture(1);
    }
    void TearDown() override {
        driver_set_capture(0);
        driver_set_drawing(0);
        options.render_scale = saved_scale;
        options.smooth_motion = saved_smooth;
        enter_main_menu();
    }
    int32_t saved_scale = 0, saved_smooth = 1;
};

} // namespace

TEST_F(RenderScale, TheHudStaysSharpWhileTheSceneIsDrawnSmaller) {
    image full = frame_at(100);
    EXPECT_FLOAT_EQ(render_scale_current(), 1.f);
    image half = frame_at(50);
    EXPECT_FLOAT_EQ(render_scale_current(), 0.5f);
    ASSERT_EQ(half.width, screen_width);
    ASSERT_EQ(half.height, screen_height);

    // The score is drawn after the scene, at the window's size: the pixels
    // inside the digits as at 100 % (their blended edges show the softer
    // backdrop behind them).
    long digit_pixels = 0, digit_differences = 0;
    const box score = score_box();
    for (int y = score.top; y < score.bottom; y++)
        for (int x = score.left; x < score.right; x++) {
            const auto *p = reinterpret_cast<const uint8_t *>(&full.bits[y * full.width + x]);
            if (p[0] < 255 || p[1] < 255 || p[2] < 255)
                continue; // inside the white digits only
            digit_pixels++;
            const auto *q = reinterpret_cast<const uint8_t *>(&half.bits[y * half.width + x]);
            digit_differences += p[0] != q[0] || p[1] != q[1] || p[2] != q[2];
        }
    EXPECT_GT(digit_pixels, 100);
    // A white spark or star of the scene may lie in the box (an earlier case
    // leaves its game's sparks); a score drawn into the scaled scene would
    // change nearly every pixel of its digits.
    EXPECT_LE(digit_differences * 50, digit_pixels) << digit_differences << " of " << digit_pixels;

    // The scene is the same picture, softer: most pixels change a little.
    const box arena = arena_box();
    const difference scene = compare(full, half, arena);
    EXPECT_GT(scene.pixels, (arena.right - arena.left) * (arena.bottom - arena.top) / 2);
    EXPECT_LT(scene.mean, 12.0);

    // 75 % lies between them.
    image three_quarters = frame_at(75);
    EXPECT_LT(compare(full, three_quarters, arena).mean, scene.mean);
    delete[] full.bits;
    delete[] half.bits;
    delete[] three_quarters.bits;
}

// Auto draws at 100 % in the driver, which measures no frames: the picture
// is the one drawn at 100 %, pixel for pixel.
TEST_F(RenderScale, AutoWithoutMeasuredFramesDrawsAtFullSize) {
    // A turn of the water's bands left under way by an earlier game would
    // go on in these frames; drawn whole, the water is the same in both.
    water_target_forget();
    image full = frame_at(100);
    image automatic = frame_at(RENDER_SCALE_AUTO);
    EXPECT_FLOAT_EQ(render_scale_current(), 1.f);
    EXPECT_EQ(compare(full, automatic, whole_window()).pixels, 0);
    delete[] full.bits;
    delete[] automatic.bits;
}

// The frame dump reads the window after the scaled scene and the HUD are
// on it: a picture of the window's size, the same as the one shown.
TEST_F(RenderScale, TheFrameDumpWritesThePictureShown) {
    options.general->dump_yuv = 1;
    yuv_buffers_allocate(screen_width, screen_height);
    options.render_scale = 50;
    // The pass writes the frame to the standard output; it goes nowhere here.
    std::fflush(stdout);
    const int kept_stdout = dup(STDOUT_FILENO);
    const int nowhere = open("/dev/null", O_WRONLY);
    dup2(nowhere, STDOUT_FILENO);
    driver_pass(1);
    std::fflush(stdout);
    dup2(kept_stdout, STDOUT_FILENO);
    close(nowhere);
    close(kept_stdout);
    options.general->dump_yuv = 0;
    const image *shown = driver_frame();
    const std::vector<unsigned char> bytes = written_bytes(yuv_write_frame);
    const int half_width = screen_width / 2, half_height = screen_height / 2;
    ASSERT_EQ(bytes.size(), static_cast<size_t>(half_width * half_height +
                                                2 * (half_width / 2) * (half_height / 2)));
    // Every luma byte of the dump against the shown frame's, halved the same way.
    long off = 0;
    for (int row = 0; row < half_height; row++)
        for (int column = 0; column < half_width; column++) {
            int s[3] = {0, 0, 0};
            for (int y = 0; y < 2; y++)
                for (int x = 0; x < 2; x++) {
                    const auto *p = reinterpret_cast<const uint8_t *>(
                        &shown->bits[(2 * row + y) * shown->width + 2 * column + x]);
                    for (int k = 0; k < 3; k++)
                        s[k] += p[k];
                }
            const int l = static_cast<int>(0.299 * (s[0] / 4) + 0.587 * (s[1] / 4) +
                                           0.114 * (s[2] / 4));
            off += std::abs(bytes[static_cast<size_t>(row) * half_width + column] - l) > 1;
        }
    EXPECT_EQ(off, 0);
}
