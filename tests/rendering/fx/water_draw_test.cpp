#include "simulation/fx/water.h"

#include "core/display.h"
#include "rendering/gfx/display_draw.h"
#include "core/game_state.h"
#include "core/options.h"
#include "core/settings.h"
#include "fx_support.h"
#include "simulation/fx/background.h"
#include "simulation/game/in_game.h"
#include "simulation/game/levels.h"
#include "rendering/fx/water_draw.h"
#include "rendering/game/in_game_draw.h"
#include "rendering/gfx/render_scale.h"
#include "rendering/gfx/visible_area.h"

#include <GL/glew.h>
#include <GL/glu.h>
#include <algorithm>
#include <cstring>
#include <vector>

namespace {

int target_texture_width() {
    GLint width = 0;
    glBindTexture(GL_TEXTURE_2D, water_target_texture());
    glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_WIDTH, &width);
    glBindTexture(GL_TEXTURE_2D, 0);
    return width;
}

void rebuild_water(int detail, int fbo) {
    water_release();
    options.water_detail = detail;
    options.general->has_fbo = fbo;
    water_init();
}

// Sets the water detail and framebuffer flag back when a test ends.
struct water_options_kept {
    int detail = options.water_detail;
    int fbo = options.general->has_fbo;
    ~water_options_kept() { rebuild_water(detail, fbo); }
};

void make_ripples() {
    water_reset();
    const vec2 blasts[] = {{-2.5f, 1.5f}, {3.1f, -2.2f}, {0.4f, 0.9f}};
    for (const vec2 &b : blasts)
        water_disturb(&b, 3000.f);
    for (int i = 0; i < 14; i++)
        water_update();
}

void make_still() {
    water_reset();
    water_update();
}

// The window rectangle the current arena covers, from the camera of this moment.
struct screen_box {
    int left, bottom, right, top;
};

screen_box arena_on_screen() {
    double model[16], projection[16];
    GLint viewport[4];
    setup_projection();
    glPushMatrix();
    glLoadIdentity();
    glTranslatef(gc.cam_x, gc.cam_y, gc.cam_z);
    glGetDoublev(GL_MODELVIEW_MATRIX, model);
    glPopMatrix();
    glGetDoublev(GL_PROJECTION_MATRIX, projection);
    glGetIntegerv(GL_VIEWPORT, viewport);
    screen_box box = {screen_width, screen_height, 0, 0};
    for (int i = 0; i < current_arena->num_verts; i++) {
        double x, y, z;
        gluProject(current_arena->verts[i].x, current_arena->verts[i].y, 0.0, model, projection,
                   viewport, &x, &y, &z);
        box.left = std::min(box.left, static_cast<int>(x));
        box.bottom = std::min(box.bottom, static_cast<int>(y));
        box.right = std::max(box.right, static_cast<int>(x) + 1);
        box.top = std::max(box.top, static_cast<int>(y) + 1);
    }
    return box;
}

// Paints the whole render target a colour the backdrop never has.
void spoil_target() {
    const int n = water_target_size();
    const std::vector<uint32_t> magenta(static_cast<size_t>(n) * n, 0xffff00ffu);
    glBindTexture(GL_TEXTURE_2D, water_target_texture());
    glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
    glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, n, n, GL_RGBA, GL_UNSIGNED_BYTE, magenta.data());
    glBindTexture(GL_TEXTURE_2D, 0);
}

// Draws the water alone from the camera of this moment; returns the colour and stencil of every
// pixel.
void draw_water_alone(frame_pixels *colour, std::vector<uint8_t> *stencil) {
    clear_window();
    glPushAttrib(GL_ALL_ATTRIB_BITS);
    glPushMatrix();
    glLoadIdentity();
    camera_transform();
    water_draw();
    glPopMatrix();
    glPopAttrib();
    colour->resize(static_cast<size_t>(screen_width) * screen_height * 3);
    stencil->resize(static_cast<size_t>(screen_width) * screen_height);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, screen_width, screen_height, GL_RGB, GL_UNSIGNED_BYTE, colour->data());
    glReadPixels(0, 0, screen_width, screen_height, GL_STENCIL_INDEX, GL_UNSIGNED_BYTE,
                 stencil->data());
    render_scale_frame_end();
}

} // namespace

TEST(WaterDraw, DetailFromMediumToHighRebuildsA512TargetAndKeepsTheRipples) {
    water_options_kept kept;
    rebuild_water(1, options.general->has_fbo);
    EXPECT_EQ(water_target_size(), 256);
    EXPECT_EQ(target_texture_width(), 256);

    make_ripples();
    const int cur = water_current_buffer();
    std::vector<float> buffers[2];
    for (int b = 0; b < 2; b++)
        buffers[b].assign(water_buffer(b), water_buffer(b) + 64 * 64);
    const std::vector<vec2> coords(water_scene_coords(), water_scene_coords() + 128 * 128);

    rebuild_water(2, options.general->has_fbo);
    EXPECT_EQ(water_target_size(), 512);
    EXPECT_EQ(target_texture_width(), 512);
    EXPECT_EQ(water_current_buffer(), cur);
    for (int b = 0; b < 2; b++)
        EXPECT_EQ(std::memcmp(buffers[b].data(), water_buffer(b), 64 * 64 * sizeof(float)), 0) << b;
    EXPECT_EQ(std::memcmp(coords.data(), water_scene_coords(), coords.size() * sizeof(vec2)), 0);

    rebuild_water(0, options.general->has_fbo);
    EXPECT_EQ(water_target_size(), 128);
    EXPECT_EQ(target_texture_width(), 128);
}

TEST(WaterDraw, CopyFromTheBackBufferDrawsThePictureOfTheFramebufferObject) {
    if (!options.general->has_fbo)
        GTEST_SKIP() << "the driver offers no framebuffer objects to compare with";
    water_options_kept kept;
    play_first_wave();
    rebuild_water(2, 1);
    make_ripples();
    const frame_pixels through_fbo = draw_game_frame();

    rebuild_water(2, 0);
    ASSERT_EQ(water_target_size(), 512) << "an 800 x 600 window holds the whole target";
    const frame_pixels through_copy = draw_game_frame();
    // The window's depth buffer may settle a tie between touching surfaces
    // of the backdrop otherwise than the target's, which can change a texel or two.
    const frame_difference d = compare_frames(through_fbo, through_copy);
    EXPECT_LT(d.pixels_over_two, 50);
    EXPECT_LT(d.mean, 0.01);

    // The two pictures being compared really show rippling water.
    make_still();
    const frame_difference from_still = compare_frames(through_copy, draw_game_frame());
    EXPECT_GT(from_still.pixels_over_two, 5000);
}

TEST(WaterDraw, CopyPathTargetFitsASmallWindow) {
    water_options_kept kept;
    const int width = screen_width, height = screen_height;
    screen_width = 640;
    screen_height = 480;
    rebuild_water(2, 0);
    EXPECT_EQ(water_target_size(), 256) << "a 512 square cannot be read from a 480-line window";
    rebuild_water(1, 0);
    EXPECT_EQ(water_target_size(), 256);
    screen_width = width;
    screen_height = height;
}

TEST(WaterDraw, RipplesShowInsideTheArenaAndNowhereElse) {
    play_first_wave();
    make_ripples();
    const frame_pixels rippling = draw_game_frame();
    make_still();
    const frame_pixels still = draw_game_frame();
    const screen_box box = arena_on_screen();
    ASSERT_GT(box.right - box.left, 100);
    ASSERT_GT(box.top - box.bottom, 100);

    long inside_changed = 0, outside_changed = 0;
    for (int y = 0; y < screen_height; y++)
        for (int x = 0; x < screen_width; x++) {
            const size_t p = (static_cast<size_t>(y) * screen_width + x) * 3;
            const bool changed = std::memcmp(&rippling[p], &still[p], 3) != 0;
            const bool outside =
                x < box.left - 1 || x > box.right || y < box.bottom - 1 || y > box.top;
            outside_changed += changed && outside;
            inside_changed += changed && !outside;
        }
    EXPECT_EQ(outside_changed, 0);
    EXPECT_GT(inside_changed, 5000);
}

// The target is only rendered where the sheet can sample it: whatever the
// rest of it holds never shows.
TEST(WaterDraw, EverythingTheSheetSamplesIsRenderedEachFrame) {
    play_first_wave();
    for (bool rippling : {false, true}) {
        SCOPED_TRACE(rippling ? "rippling" : "still");
        if (rippling)
            make_ripples();
        else
            make_still();
        // A target left by an earlier frame may be up to a tick behind.
        water_target_forget();
        const frame_pixels fresh = draw_game_frame();
        spoil_target();
        water_target_forget();
        EXPECT_EQ(compare_frames(fresh, draw_game_frame()).largest, 0);
    }
}

// The target follows the backdrop's slow turn every third tick, band by
// band: after one or two ticks the frame still shows the picture of the
// first (here spoiled); after three, each frame draws one of its three
// bands with the backdrop of the moment, so the first frame still shows
// some of the old picture and the third none.
TEST(WaterDraw, TheTargetIsDrawnAgainBandByBandOnceTheBackdropHasTurnedThreeTicks) {
    play_first_wave();
    make_ripples();
    for (int ticks = 1; ticks <= 3; ticks++) {
        SCOPED_TRACE(testing::Message() << ticks << " ticks");
        water_target_forget();
        draw_game_frame();
        for (int t = 0; t < ticks; t++)
            background_update();
        spoil_target();
        const frame_pixels shown = draw_game_frame();
        const frame_pixels second = draw_game_frame();
        const frame_pixels third = draw_game_frame();
        water_target_forget();
        const frame_pixels fresh = draw_game_frame();
        if (ticks < 3) {
            EXPECT_GT(compare_frames(third, fresh).largest, 50);
        } else {
            EXPECT_GT(compare_frames(shown, fresh).largest, 50);
            EXPECT_GT(compare_frames(second, fresh).largest, 50);
            EXPECT_EQ(compare_frames(third, fresh).largest, 0);
        }
    }
}

// The backdrop is not drawn under the arena, so the sheet must cover every
// pixel the mask lets through; the environment map keeps sheet pixels from
// ever being black.
TEST(WaterDraw, SheetCoversEveryArenaOfBothLevels) {
    play_first_wave();
    make_ripples();
    arena *kept = current_arena;
    for (int l = 0; l < NUM_LEVELS; l++)
        for (int w = 0; w < levels[l]->num_waves; w++) {
            SCOPED_TRACE(testing::Message() << "level " << l << " wave " << w);
            current_arena = levels[l]->waves[w]->arena;
            frame_pixels colour;
            std::vector<uint8_t> stencil;
            draw_water_alone(&colour, &stencil);
            long masked = 0, black = 0;
            for (size_t p = 0; p < stencil.size(); p++) {
                if (!(stencil[p] & 1))
                    continue;
                masked++;
                black += colour[3 * p] == 0 && colour[3 * p + 1] == 0 && colour[3 * p + 2] == 0;
            }
            EXPECT_GT(masked, 100000);
            EXPECT_EQ(black, 0);
        }
    current_arena = kept;
}

// The backdrop leaves out the pieces of the tube and the bubbles that land
// under the arena on screen or outside the part of the texture the water
// samples: the frame is the same as with everything drawn, on both paths.
TEST(WaterDraw, LeavingOutWhatCannotShowChangesNoPixel) {
    water_options_kept kept;
    play_first_wave();
    make_ripples();
    // The tube turns across the arena's edges as the backdrop turns.
    for (int turn = 0; turn < 6; turn++) {
        for (int fbo : {options.general->has_fbo, 0}) {
            SCOPED_TRACE(testing::Message()
                         << (fbo ? "framebuffer object" : "copy") << ", turn " << turn);
            rebuild_water(2, fbo);
            visible_area_allow(false);
            const frame_pixels everything = draw_game_frame();
            visible_area_allow(true);
            water_target_forget();
            const frame_pixels shown = draw_game_frame();
            EXPECT_EQ(compare_frames(everything, shown).largest, 0);
        }
        for (int tick = 0; tick < 60; tick++)
            background_update();
    }
}
