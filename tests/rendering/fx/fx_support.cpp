// The one game the backdrop tests draw from.
#include "fx_support.h"

#include "core/display.h"
#include "rendering/gfx/display_draw.h"
#include "app/driver.h"
#include "core/game_state.h"
#include "simulation/fx/background.h"
#include "simulation/game/in_game.h"
#include "rendering/gfx/render_scale.h"
#include "rendering/gfx/shader.h"
#include "test_support.h"
#include "rendering/game/in_game_draw.h"
#include "rendering/fx/background_draw.h"

#include <GL/glew.h>
#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <memory>

namespace {

constexpr float TRANSITION_CAMERA_Z = -37.11f;

// The initialiser registers the environment before any test runs; GoogleTest takes ownership of
// it, so nothing here deletes it.
const auto *registered = ::testing::AddGlobalTestEnvironment(new driven_game_environment(DRIVER_WINDOW));

frame_pixels read_window() {
    frame_pixels pixels(static_cast<size_t>(screen_width) * screen_height * 3);
    // The frame opened by clear_window has to end before the read, so that the window holds the
    // finished picture.
    render_scale_frame_end();
    glFinish();
    // The buffer has no padding between rows. With the default alignment of 4, a width of 801
    // would take 2404 bytes a row instead of 2403 and overrun it.
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, screen_width, screen_height, GL_RGB, GL_UNSIGNED_BYTE, pixels.data());
    return pixels;
}

} // namespace

void clear_window() {
    setup_projection();
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
    // Where the main loop draws a frame: the scene's picture, at 100 %.
    render_scale_frame_begin(1.f);
}

namespace {

} // namespace

void play_first_wave() {
    start_game();
    for (int i = 0; i < 200 && inner_state.state != IS_IN_GAME; i++)
        driver_run_ticks(1);
    // A failed assertion leaves only this function; the calling test carries on.
    ASSERT_EQ(inner_state.state, IS_IN_GAME);
}

frame_pixels draw_game_frame() {
    clear_window();
    game_draw();
    return read_window();
}

frame_pixels draw_backdrop_frame(int level, float fade, int with_bubbles) {
    clear_window();
    glPushAttrib(GL_ALL_ATTRIB_BITS);
    glPushMatrix();
    glLoadIdentity();
    glTranslatef(0.f, 0.f, TRANSITION_CAMERA_Z);
    // OpenGL places a light by the modelview matrix current when its position is set, so the
    // camera is moved first.
    lights_setup();
    background_draw(level, fade, with_bubbles);
    glPopMatrix();
    glPopAttrib();
    return read_window();
}

frame_difference compare_frames(const frame_pixels &a, const frame_pixels &b) {
    frame_difference d{0, 0.0, 0};
    if (a.size() != b.size()) {
        // The zero difference returned here would pass an equality check, so the failure is
        // recorded separately.
        ADD_FAILURE() << "frames of different sizes";
        return d;
    }
    long total = 0;
    for (size_t p = 0; p < a.size(); p += 3) {
        int pixel_largest = 0;
        for (size_t c = p; c < p + 3; c++) {
            // Bytes widen to int before subtracting, so negative differences survive. Pixels (10,
            // 20, 30) and (10, 23, 28) add 5 to the total and count once as over two.
            const int diff = std::abs(a[c] - b[c]);
            total += diff;
            pixel_largest = std::max(pixel_largest, diff);
        }
        d.largest = std::max(d.largest, pixel_largest);
        if (pixel_largest > 2)
            d.pixels_over_two++;
    }
    d.mean = static_cast<double>(total) / a.size();
    return d;
}
