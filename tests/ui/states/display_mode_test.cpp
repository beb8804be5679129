// A resolution change from the pause menu's Display options: the window takes
// the new size, every OpenGL object is rebuilt (the bubbles' buffers too,
// with the bubbles left where they were), and the still game behind the
// pause menu draws the same scene at the new size.
#include "states_support.h"

#include "core/keys.h"
#include "core/display.h"
#include "app/driver.h"
#include "core/game_state.h"
#include "core/options.h"
#include "core/settings.h"
#include "rendering/fx/bubbles_draw.h"
#include "rendering/gfx/gl_util.h"
#include "rendering/text/font_render.h"
#include "simulation/fx/bubbles.h"
#include "ui/front_end.h"
#include "ui/menu.h"

#include <GL/glew.h>
#include <SDL.h>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace {

constexpr int CELLS_X = 100, CELLS_Y = 75; // 8 x 8 virtual units each

// The frame averaged over a grid of cells the same on every window size.
std::vector<float> cell_averages(const frame &f) {
    std::vector<float> sum(CELLS_X * CELLS_Y * 3, 0.f);
    std::vector<int> count(CELLS_X * CELLS_Y, 0);
    for (int y = 0; y < f.height; y++)
        for (int x = 0; x < f.width; x++) {
            const int cx = x * CELLS_X / f.width, cy = y * CELLS_Y / f.height;
            const int cell = cy * CELLS_X + cx;
            for (int ch = 0; ch < 3; ch++)
                sum[cell * 3 + ch] += f.at(x, y)[ch];
            count[cell]++;
        }
    for (int cell = 0; cell < CELLS_X * CELLS_Y; cell++)
        for (int ch = 0; ch < 3; ch++)
            sum[cell * 3 + ch] /= static_cast<float>(count[cell]);
    return sum;
}

struct difference {
    float mean = 0.f, largest = 0.f;
    float lit = 0.f; // mean brightness of the first frame, so an empty scene cannot pass
};

difference compare(const frame &a, const frame &b) {
    const std::vector<float> ca = cell_averages(a), cb = cell_averages(b);
    difference d;
    for (size_t i = 0; i < ca.size(); i++) {
        const float diff = std::fabs(ca[i] - cb[i]);
        d.mean += diff;
        d.largest = std::max(d.largest, diff);
        d.lit += ca[i];
    }
    d.mean /= static_cast<float>(ca.size());
    d.lit /= static_cast<float>(ca.size());
    return d;
}

void choose_resolution(const char *shown) {
    ASSERT_TRUE(activate_row(pause_menu, "Options"));
    ASSERT_TRUE(activate_row(pause_menu, "Display"));
    ASSERT_TRUE(select_row(pause_menu, "Display Resolution:"));
    for (int i = 0; i < 3; i++) {
        if (std::string(menu_item_display_text(menu_innermost(pause_menu)->selected)) ==
            std::string("Display Resolution: ") + shown)
            break;
        tap(KEY_RETURN);
    }
    ASSERT_TRUE(activate_row(pause_menu, "Apply Changes"));
    ASSERT_TRUE(activate_row(pause_menu, "Go Back"));
    ASSERT_TRUE(activate_row(pause_menu, "Go Back"));
    ASSERT_TRUE(menu_at_top(pause_menu));
    driver_run_ticks(5); // the highlights settle as before
}

void expect_every_gl_object_alive() {
    for (int handle = 1; handle <= texture_table_count(); handle++) {
        const unsigned name = texture_gl_id(handle);
        EXPECT_NE(name, 0u) << handle;
        EXPECT_EQ(glIsTexture(name), GL_TRUE) << handle;
    }
    for (const font_render_info *font : {font_small, font_medium, font_big}) {
        EXPECT_NE(font->display_list_base, 0u);
        EXPECT_EQ(glIsList(font->display_list_base + 'A'), GL_TRUE);
    }
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

// Stands for a driver that loses its objects with the old video mode: the
// bubbles' buffers are deleted behind their back, so only a rebuild around
// the mode change brings them back.
void lose_bubble_buffers() {
    const GLuint names[] = {bubbles_vertex_buffer(), bubbles_index_buffer()};
    ASSERT_NE(names[0], 0u);
    glDeleteBuffersARB(2, names);
}

// The bubbles' buffers exist and hold every frame (20 frames of 400
// vertices of 6 floats) and the 1600 indices of the quads.
void expect_bubble_buffers_built() {
    const GLuint vertices = bubbles_vertex_buffer(), indices = bubbles_index_buffer();
    ASSERT_EQ(glIsBufferARB(vertices), GL_TRUE) << "the frames' buffer was not rebuilt";
    ASSERT_EQ(glIsBufferARB(indices), GL_TRUE) << "the indices' buffer was not rebuilt";
    std::vector<float> frames(20 * 400 * 6);
    glBindBufferARB(GL_ARRAY_BUFFER_ARB, vertices);
    glGetBufferSubDataARB(GL_ARRAY_BUFFER_ARB, 0, frames.size() * sizeof(float), frames.data());
    glBindBufferARB(GL_ARRAY_BUFFER_ARB, 0);
    EXPECT_EQ(std::memcmp(frames.data(), bubbles_frame_vertices(0), frames.size() * sizeof(float)),
              0);
    GLint index_bytes = 0;
    glBindBufferARB(GL_ELEMENT_ARRAY_BUFFER_ARB, indices);
    glGetBufferParameterivARB(GL_ELEMENT_ARRAY_BUFFER_ARB, GL_BUFFER_SIZE_ARB, &index_bytes);
    glBindBufferARB(GL_ELEMENT_ARRAY_BUFFER_ARB, 0);
    EXPECT_EQ(index_bytes, 3200);
}

} // namespace

TEST(DisplayMode, AResolutionChangeRebuildsEverythingAndDrawsTheSameScene) {
    ASSERT_EQ(options.resolution, 1);
    start_game();
    driver_run_ticks(60); // the ship is in, the camera has come down
    tap(KEY_ESCAPE);
    ASSERT_EQ(current_state, &pause_state);
    ASSERT_TRUE(select_row(pause_menu, "Options"));
    driver_run_ticks(5);
    const frame before = draw_current_state();
    ASSERT_EQ(before.width, 800);
    const int textures = texture_table_count();
    const int font_texture = font_medium->texture;
    ASSERT_EQ(options.general->has_vbo, 1) << "the bubbles draw from buffers where there are any";
    std::vector<bubble> bubbles_before;
    for (int i = 0; i < NUM_BUBBLES; i++)
        bubbles_before.push_back(*bubbles_slot(i));
    lose_bubble_buffers();

    choose_resolution("1024 x 768");
    EXPECT_EQ(display_window_size(&options), (display_size{1024, 768}));
    EXPECT_EQ(screen_width, 1024);
    EXPECT_EQ(screen_height, 768);
    SDL_Window *window = SDL_GL_GetCurrentWindow();
    ASSERT_NE(window, nullptr);
    int width = 0, height = 0;
    SDL_GL_GetDrawableSize(window, &width, &height);
    EXPECT_EQ(width, 1024);
    EXPECT_EQ(height, 768);
    GLint viewport[4];
    glGetIntegerv(GL_VIEWPORT, viewport);
    EXPECT_EQ(viewport[2], 1024);
    EXPECT_EQ(viewport[3], 768);
    EXPECT_EQ(texture_table_count(), textures);
    EXPECT_EQ(font_medium->texture, font_texture);
    expect_every_gl_object_alive();
    ASSERT_NO_FATAL_FAILURE(expect_bubble_buffers_built());
    for (int i = 0; i < NUM_BUBBLES; i++) {
        const bubble &b = *bubbles_slot(i), &was = bubbles_before[i];
        EXPECT_TRUE(b.pos.x == was.pos.x && b.pos.y == was.pos.y && b.pos.z == was.pos.z &&
                    b.frame == was.frame && b.speed == was.speed)
            << "bubble " << i << " moved with the mode change";
    }

    EXPECT_EQ(current_state, &pause_state);
    const frame after = draw_current_state();
    ASSERT_EQ(after.width, 1024);
    ASSERT_EQ(after.height, 768);
    const difference d = compare(before, after);
    EXPECT_GT(d.lit, 2.f) << "the scene is empty";
    // Edges of text land a pixel apart at the two sizes: a cell can differ by
    // up to about an eighth of full brightness, the frame as a whole by little.
    EXPECT_LT(d.mean, 2.f);
    EXPECT_LT(d.largest, 64.f);

    // And back, the same way.
    lose_bubble_buffers();
    choose_resolution("800 x 600");
    EXPECT_EQ(screen_width, 800);
    expect_every_gl_object_alive();
    ASSERT_NO_FATAL_FAILURE(expect_bubble_buffers_built());
    const difference back = compare(before, draw_current_state());
    EXPECT_LT(back.mean, 0.5f);
    EXPECT_LT(back.largest, 8.f);
    ASSERT_TRUE(activate_row(pause_menu, "CONTINUE"));
    enter_main_menu();
}
