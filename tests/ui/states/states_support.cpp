// The one game the front-end tests drive, started from a scratch data copy.
#include "states_support.h"

#include "core/keys.h"
#include "core/display.h"
#include "app/driver.h"
#include "app/main.h"
#include "rendering/gfx/render_scale.h"
#include "core/game_state.h"
#include "core/input.h"
#include "test_support.h"
#include "ui/front_end.h"
#include "ui/menu.h"

#include <GL/gl.h>
#include <filesystem>
#include <memory>

namespace {

// Filled once by first_selection_environment below; it stays empty if the pause menu has no
// selected row at start-up.
std::string pause_selection_at_start;

// Without the copy's options and high scores, the defaults are what the tests see.
void without_player_files(const std::string &data) {
    // remove returns false rather than throwing when the file is absent, so a copy without either
    // file works too.
    std::filesystem::remove(data + "/options.txt");
    std::filesystem::remove(data + "/highscores.txt");
}

// GoogleTest takes ownership of the environment. The pointer exists so that registration runs
// during static initialization, and variables in one source file initialize from top to bottom,
// which puts this one ahead of noted.
const auto *registered =
    ::testing::AddGlobalTestEnvironment(new driven_game_environment(DRIVER_WINDOW, without_player_files));

// Notes the pause menu's selection as the game starts, before any case moves it
// (set up after the game's environment, in the order they are registered).
class first_selection_environment : public ::testing::Environment {
  public:
    void SetUp() override {
        pause_selection_at_start = pause_menu->selected ? pause_menu->selected->text : "";
    }
};

const auto *noted = ::testing::AddGlobalTestEnvironment(new first_selection_environment);

// Bounds the search in select_row, so a missing row ends in a failure instead of an endless loop.
constexpr int MAX_STEPS = 40;

} // namespace

std::string first_pause_selection() {
    return pause_selection_at_start;
}

void tap(int key) {
    driver_key_down(key);
    driver_key_up(key);
    driver_pass(1);
}

void pad_press(int bit) {
    int16_t axes[NUM_PAD_AXES] = {};
    // Two bits share an axis, the even one positive and the odd one negative: bit 2 sets axis 1 to
    // 32767, bit 3 sets it to -32768. The bit must lie in 0 to 2 * NUM_PAD_AXES - 1 to stay inside
    // the array.
    axes[bit / 2] = bit % 2 ? -32768 : 32767;
    driver_set_pad_axes(axes, NUM_PAD_AXES);
    driver_pass(1);
    int16_t rest[NUM_PAD_AXES] = {};
    driver_set_pad_axes(rest, NUM_PAD_AXES);
    driver_pass(1);
}

void click(int x, int y) {
    driver_mouse_button(1, x, y);
    driver_mouse_button(0, x, y);
    driver_pass(1);
}

void move_pointer(int x, int y) {
    driver_mouse_motion(x, y);
    driver_pass(1);
}

void main_menu_after_intro() {
    enter_main_menu();
    driver_run_ticks(41);
}

menu_item *item_named(const menu *m, const std::string &text) {
    // Rows with null text are skipped, and the first of several equal texts wins.
    for (menu_item *mi : m->items)
        if (mi->text && text == mi->text)
            return mi;
    return nullptr;
}

::testing::AssertionResult select_row(menu *root, const std::string &text) {
    for (int i = 0; i < MAX_STEPS; i++) {
        // Looked up afresh each step, so the comparison uses whichever menu is innermost after the
        // last tap. A row already selected succeeds without a key press.
        const menu *m = menu_innermost(root);
        if (m->selected && m->selected->text && text == m->selected->text)
            return ::testing::AssertionSuccess();
        tap(KEY_DOWN);
    }
    return ::testing::AssertionFailure()
           << "no row \"" << text << "\" reached in " << menu_innermost(root)->name;
}

::testing::AssertionResult activate_row(menu *root, const std::string &text) {
    ::testing::AssertionResult selected = select_row(root, text);
    // Returns before the Return key is sent, so a failed search never activates some other row.
    if (!selected)
        return selected;
    tap(KEY_RETURN);
    return ::testing::AssertionSuccess();
}

std::vector<std::string> row_texts(const menu *m) {
    std::vector<std::string> texts;
    for (const menu_item *mi : m->items)
        texts.push_back(mi->text ? mi->text : "");
    return texts;
}

frame draw_current_state() {
    // The state is looked up when the lambda runs; current_state must not be null then.
    return draw_frame([] { current_state->draw(current_state); });
}

frame draw_frame(const std::function<void()> &draw) {
    glClearColor(0.f, 0.f, 0.f, 0.f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
    render_scale_frame_begin(main_render_scale(nullptr));
    draw();
    render_scale_frame_end();
    glFinish();
    frame f;
    f.width = screen_width;
    f.height = screen_height;
    f.rgb.resize(static_cast<size_t>(f.width) * f.height * 3);
    std::vector<unsigned char> rows(f.rgb.size());
    // The default alignment of 4 pads rows: at a width of 801, 2403 bytes would become 2404 and
    // the read would overrun the buffer.
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    // Reads what was just drawn, with no buffer swap in this function beforehand.
    glReadBuffer(GL_BACK);
    glReadPixels(0, 0, f.width, f.height, GL_RGB, GL_UNSIGNED_BYTE, rows.data());
    const size_t row_bytes = static_cast<size_t>(f.width) * 3;
    // With 600 rows, y = 0 copies row 599 and y = 599 copies row 0.
    for (int y = 0; y < f.height; y++) // OpenGL rows run bottom up
        std::copy_n(&rows[(f.height - 1 - y) * row_bytes], row_bytes, &f.rgb[y * row_bytes]);
    return f;
}
