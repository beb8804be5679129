// The whole game with a game controller and no key pressed: a virtual
// controller that SDL 2 knows by its layout, read by the real main loop
// through SDL's events and the game's pad layer. Only the clock is the
// deterministic driver's, so a whole game takes seconds rather than minutes.
// From the title through the menus into a game, both sticks fly and fire,
// Start pauses and resumes, the pad pulled out pauses and plugged in again
// plays on; the game runs to GAME OVER, a name goes into the table on the
// on-screen keyboard, a second game ends from the pause menu, and B leaves
// the credits.
#include "app/pad/virtual_pad.h"

#include "app/driver.h"
#include "app/state_switches.h"
#include "core/game_state.h"
#include "core/highscores.h"
#include "core/input.h"
#include "core/options.h"
#include "core/settings.h"
#include "simulation/entities/foe.h"
#include "simulation/entities/missile.h"
#include "simulation/entities/ship.h"
#include "simulation/game/in_game.h"
#include "test_support.h"
#include "ui/credits.h"
#include "ui/front_end.h"
#include "ui/highscores_entry.h"
#include "ui/menu.h"

#include <SDL.h>
#include <cmath>
#include <cstring>
#include <functional>
#include <gtest/gtest.h>
#include <string>

namespace {

constexpr int FULL = 32767, FULL_NEGATIVE = -32768;
constexpr int LEFT_X = SDL_CONTROLLER_AXIS_LEFTX, LEFT_Y = SDL_CONTROLLER_AXIS_LEFTY;
constexpr int RIGHT_X = SDL_CONTROLLER_AXIS_RIGHTX, RIGHT_Y = SDL_CONTROLLER_AXIS_RIGHTY;
constexpr int BUTTON_A = SDL_CONTROLLER_BUTTON_A, BUTTON_B = SDL_CONTROLLER_BUTTON_B;
constexpr int START = SDL_CONTROLLER_BUTTON_START;
constexpr int DPAD_UP = SDL_CONTROLLER_BUTTON_DPAD_UP, DPAD_DOWN = SDL_CONTROLLER_BUTTON_DPAD_DOWN;
constexpr int DPAD_LEFT = SDL_CONTROLLER_BUTTON_DPAD_LEFT,
              DPAD_RIGHT = SDL_CONTROLLER_BUTTON_DPAD_RIGHT;
// The title fades in for 40 ticks before the menu takes keys.
constexpr int PAST_THE_INTRO = 45;

std::string selected_text(menu *root) {
    const menu *m = menu_innermost(root);
    return m->selected && m->selected->text ? m->selected->text : "";
}

// The display text of the innermost menu's row whose label is text.
std::string row_display(menu *root, const char *text) {
    for (const menu_item *mi : menu_innermost(root)->items)
        if (mi->text && std::strcmp(mi->text, text) == 0)
            return menu_item_display_text(mi);
    return "";
}

// Passes of up to five ticks until done holds; false after ticks ticks.
bool run_until(const std::function<bool()> &done, int ticks) {
    for (int t = 0; t < ticks; t += 5) {
        driver_pass(5);
        if (done())
            return true;
    }
    return false;
}

class ControllerFixture : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_TRUE(pad.attach_controller()) << "no virtual controller: " << pad.why();
        options_record forced{};
        options_set_defaults(&forced);
        forced.control_type = CONTROL_DUAL_ANALOG;
        forced.fullscreen_enabled = 0;
        forced.resolution = 1;
        forced.smooth_motion = 0;
        // Other tests' windows come and go on the same X display: they take
        // the focus, which must not pause this game, and uncover this window
        // under the pointer, which must not pick a menu row; the pointer waits
        // in the display's corner, away from the centred window.
        forced.pause_when_unfocused = 0;
        driver_start(source_path("").c_str(), &forced, DRIVER_WINDOW);
        driver_take_platform_input(1);
        SDL_WarpMouseGlobal(0, 0);
        started = true;
    }
    void TearDown() override {
        if (started)
            driver_stop();
    }

    // A button pressed for a pass and let go: one press, whatever it acts as.
    void tap(int button) {
        ASSERT_TRUE(pad.set_button(button, true)) << pad.why();
        driver_pass(1);
        ASSERT_TRUE(pad.set_button(button, false)) << pad.why();
        driver_pass(1);
    }

    // D-pad presses until the innermost menu of root selects row.
    ::testing::AssertionResult dpad_to(menu *root, int button, const char *row) {
        for (int i = 0; i < 8 && selected_text(root) != row; i++)
            tap(button);
        if (selected_text(root) != row)
            return ::testing::AssertionFailure()
                   << "selected " << selected_text(root) << ", wanted " << row;
        return ::testing::AssertionSuccess();
    }

    // Holds a stick's axis for ticks ticks (one a pass) and lets it go; how
    // the ship moved meanwhile.
    vec2 hold(int axis, int value, int ticks) {
        const vec2 from = ship.pos;
        pad.set_axis(axis, value);
        for (int i = 0; i < ticks; i++)
            driver_pass(1);
        pad.set_axis(axis, 0);
        driver_pass(1);
        return vec2_sub(ship.pos, from);
    }

    // The shot the fire stick's push sends out: its velocity.
    ::testing::AssertionResult fires(int axis, int value, vec2 heading) {
        bool was_active[MAX_MISSILES];
        for (int i = 0; i < MAX_MISSILES; i++)
            was_active[i] = missile_slot(i)->active != 0;
        pad.set_axis(axis, value);
        const missile *shot = nullptr;
        for (int i = 0; i < 30 && !shot; i++) {
            driver_pass(1);
            for (int s = 0; s < MAX_MISSILES && !shot; s++)
                if (missile_slot(s)->active && !was_active[s])
                    shot = missile_slot(s);
        }
        pad.set_axis(axis, 0);
        driver_pass(1);
        if (!shot)
            return ::testing::AssertionFailure() << "no shot";
        const float along = shot->vel.x * heading.x + shot->vel.y * heading.y;
        const float across = shot->vel.x * heading.y - shot->vel.y * heading.x;
        if (along <= 0.f || std::fabs(across) > 0.2f * along)
            return ::testing::AssertionFailure()
                   << "the shot flies " << shot->vel.x << ", " << shot->vel.y;
        return ::testing::AssertionSuccess();
    }

    virtual_pad pad;
    bool started = false;
};

} // namespace

TEST_F(ControllerFixture, AWholeGameWithoutAKey) {
    // A score above nought enters the table.
    for (high_score &entry : high_scores)
        entry.score = 0;
    driver_run_ticks(PAST_THE_INTRO);
    ASSERT_EQ(current_state, &main_menu_state);
    ASSERT_EQ(selected_text(main_menu), "Play");

    // The left stick held down moves on a row, and once more after a while held.
    pad.set_axis(LEFT_Y, FULL);
    driver_run_ticks(3);
    EXPECT_EQ(selected_text(main_menu), "Replays");
    driver_run_ticks(12); // 495 ms held
    EXPECT_EQ(selected_text(main_menu), "Credits");
    pad.set_axis(LEFT_Y, 0);
    driver_run_ticks(2);
    ASSERT_TRUE(dpad_to(main_menu, DPAD_DOWN, "Options"));

    // Options > Controls names the controller's directions; B goes back out.
    tap(BUTTON_A);
    ASSERT_EQ(selected_text(main_menu), "Controls");
    tap(BUTTON_A);
    EXPECT_EQ(row_display(main_menu, "Move Up:"), "Move Up: Left Stick Up");
    EXPECT_EQ(row_display(main_menu, "Move Left:"), "Move Left: Left Stick Left");
    EXPECT_EQ(row_display(main_menu, "Fire Down:"), "Fire Down: Right Stick Down");
    EXPECT_EQ(row_display(main_menu, "Fire Right:"), "Fire Right: Right Stick Right");
    EXPECT_EQ(row_display(main_menu, "Pad Rumble:"), "Pad Rumble: On");
    tap(BUTTON_B);
    EXPECT_EQ(selected_text(main_menu), "Controls");
    tap(BUTTON_B);
    EXPECT_TRUE(menu_at_top(main_menu));
    tap(BUTTON_B); // nothing at the top
    EXPECT_TRUE(menu_at_top(main_menu));
    EXPECT_EQ(current_state, &main_menu_state);

    ASSERT_TRUE(dpad_to(main_menu, DPAD_UP, "Play"));
    tap(BUTTON_A);
    ASSERT_EQ(current_state, &game_state);

    // Both sticks fly and fire, the ship kept alive meanwhile.
    options.general->god_mode = 1;
    ASSERT_TRUE(run_until([] { return inner_state.state == IS_IN_GAME && ship.alive; }, 300));
    vec2 moved = hold(LEFT_X, FULL, 10);
    EXPECT_GT(moved.x, 1.f);
    EXPECT_LT(std::fabs(moved.y), 0.1f);
    moved = hold(LEFT_Y, FULL_NEGATIVE, 10);
    EXPECT_GT(moved.y, 1.f) << "the stick pushed up flies up";
    EXPECT_LT(std::fabs(moved.x), 0.1f);
    EXPECT_TRUE(fires(RIGHT_Y, FULL_NEGATIVE, {0.f, 1.f})) << "right stick up";
    EXPECT_TRUE(fires(RIGHT_X, FULL, {1.f, 0.f})) << "right stick right";
    EXPECT_TRUE(fires(RIGHT_X, FULL_NEGATIVE, {-1.f, 0.f})) << "right stick left";

    // Start pauses, the game stands still, Start goes on.
    tap(START);
    ASSERT_EQ(current_state, &pause_state);
    const int paused_at = gc.tics;
    driver_run_ticks(20);
    EXPECT_EQ(gc.tics, paused_at);
    tap(START);
    EXPECT_EQ(current_state, &game_state);
    EXPECT_GT(gc.tics, paused_at);

    // Pulled out during play: the game pauses. Plugged in again: Start on
    // it goes on, and it flies the ship.
    pad.detach();
    driver_pass(1);
    EXPECT_EQ(current_state, &pause_state);
    const int unplugged_at = gc.tics;
    driver_run_ticks(10);
    EXPECT_EQ(gc.tics, unplugged_at);
    ASSERT_TRUE(pad.attach_controller()) << pad.why();
    driver_pass(1);
    EXPECT_EQ(current_state, &pause_state) << "plugging in is no reason to go on by itself";
    tap(START);
    ASSERT_EQ(current_state, &game_state);
    moved = hold(LEFT_X, FULL_NEGATIVE, 10);
    EXPECT_LT(moved.x, -1.f) << "the pad plugged in again flies the ship";

    // Foes fall to the fire stick aimed at them while the left stick circles.
    int t = 0;
    const bool scored = run_until(
        [&] {
            t++;
            pad.set_axis(LEFT_X, static_cast<int>(FULL * std::cos(t * 0.1)));
            pad.set_axis(LEFT_Y, static_cast<int>(FULL * std::sin(t * 0.1)));
            const foe *target = foe_nearest(&ship.pos);
            int fx = 0, fy = 0;
            if (target) {
                const vec2 d = vec2_sub(target->common.pos, ship.pos);
                fx = std::fabs(d.x) > 0.4f * std::fabs(d.y) ? (d.x > 0 ? FULL : FULL_NEGATIVE) : 0;
                fy = std::fabs(d.y) > 0.4f * std::fabs(d.x) ? (d.y > 0 ? FULL_NEGATIVE : FULL) : 0;
            }
            pad.set_axis(RIGHT_X, fx);
            pad.set_axis(RIGHT_Y, fy);
            return gc.score > 0;
        },
        1500);
    for (int axis : {LEFT_X, LEFT_Y, RIGHT_X, RIGHT_Y})
        pad.set_axis(axis, 0);
    ASSERT_TRUE(scored) << "no foe fell";

    // Left to the foes and the clock, the game ends; each ship lost rumbles.
    options.general->god_mode = 0;
    EXPECT_EQ(pad.rumbles(), 0);
    ASSERT_TRUE(run_until([] { return current_state == &high_score_entry_state; }, 4000));
    EXPECT_GE(pad.rumbles(), 1);
    const int score = gc.score;

    // The name on the keyboard on screen: D-pad and A for P, A and D, B
    // (Escape) changes nothing, Start finishes.
    tap(DPAD_DOWN); // M
    for (int i = 0; i < 3; i++)
        tap(DPAD_RIGHT); // P
    tap(BUTTON_A);
    tap(DPAD_UP); // D
    for (int i = 0; i < 3; i++)
        tap(DPAD_LEFT); // A
    tap(BUTTON_A);
    tap(BUTTON_B);
    ASSERT_EQ(current_state, &high_score_entry_state);
    for (int i = 0; i < 3; i++)
        tap(DPAD_RIGHT); // D
    tap(BUTTON_A);
    tap(START);
    ASSERT_EQ(current_state, &main_menu_state);
    ASSERT_GE(newest_entry, 0);
    EXPECT_STREQ(high_scores[newest_entry].name, "PAD");
    EXPECT_EQ(high_scores[newest_entry].score, score);

    // A second game, ended from the pause menu with A on END GAME.
    driver_run_ticks(PAST_THE_INTRO);
    ASSERT_EQ(selected_text(main_menu), "Play");
    tap(BUTTON_A);
    ASSERT_EQ(current_state, &game_state);
    driver_run_ticks(100);
    tap(START);
    ASSERT_EQ(current_state, &pause_state);
    ASSERT_TRUE(dpad_to(pause_menu, DPAD_DOWN, "END GAME"));
    tap(BUTTON_A);
    ASSERT_EQ(current_state, &main_menu_state);

    // The credits, left with B.
    driver_run_ticks(PAST_THE_INTRO);
    ASSERT_TRUE(dpad_to(main_menu, DPAD_DOWN, "Credits"));
    tap(BUTTON_A);
    ASSERT_EQ(current_state, &credits_state);
    driver_run_ticks(30);
    tap(BUTTON_B);
    EXPECT_EQ(current_state, &main_menu_state);
}
