// The dual-analog pad on a device: a virtual joystick that SDL 2 attaches
// before the game starts, opened by the game as joystick 0 and read by the
// real main loop (SDL's events, its joystick and the wall clock, as the game
// runs). The movement stick steers the menus, a stick direction is bound in
// Options > Controls, the resolution changes with the pad (and the pad works
// on in the new window), and both sticks fly and fight through part of the
// first wave: the ship goes where the movement stick points and its shots
// fly where the fire stick points.
#include "virtual_pad.h"

#include <SDL.h>

#include "app/main.h"
#include "app/state_switches.h"
#include "core/display.h"
#include "core/game_state.h"
#include "core/input.h"
#include "core/options.h"
#include "core/settings.h"
#include "simulation/entities/foe.h"
#include "simulation/entities/missile.h"
#include "simulation/entities/ship.h"
#include "simulation/game/in_game.h"
#include "simulation/game/scoring.h"
#include "test_support.h"
#include "ui/front_end.h"
#include "ui/menu.h"

#include <chrono>
#include <cmath>
#include <functional>
#include <gtest/gtest.h>
#include <string>
#include <unistd.h>

namespace {

constexpr int FULL = 32767, FULL_NEGATIVE = -32768;
// The pad's axes as the default mapping reads them and as common pads
// report them: the movement stick on 0 (x) and 1 (y, negative up), the fire
// stick on 3 and 4, and triggers on 2 and 5, which rest at their negative
// end; axis 6 is spare.
constexpr int MOVE_X = 0, MOVE_Y = 1, FIRE_X = 3, FIRE_Y = 4, SPARE = 6;
constexpr int TRIGGERS[] = {2, 5};
constexpr int NUM_AXES = 7;
// The pad bits of a pad at rest: the triggers' negative directions.
constexpr unsigned REST_BITS = 1u << 5 | 1u << 11;

bool at_rest() {
    return pad_bits == REST_BITS;
}

// Runs passes of the real main loop until done holds; false after seconds.
bool run_until(const std::function<bool()> &done, double seconds = 5.0) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    while (std::chrono::steady_clock::now() < end) {
        main_pass(&sdl_loop_io);
        if (done())
            return true;
    }
    return false;
}

const char *selected_text() {
    const menu *m = menu_innermost(main_menu);
    return m->selected && m->selected->text ? m->selected->text : "";
}

class PadFixture : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_TRUE(pad.attach(NUM_AXES)) << "no virtual joystick: " << pad.why();
        for (int trigger : TRIGGERS)
            ASSERT_TRUE(pad.set_axis(trigger, FULL_NEGATIVE)) << pad.why();
        char cwd[4096];
        ASSERT_NE(getcwd(cwd, sizeof cwd), nullptr);
        previous_directory = cwd;
        ASSERT_EQ(chdir(source_path("").c_str()), 0);
        options_record forced{};
        options_set_defaults(&forced);
        forced.control_type = CONTROL_DUAL_ANALOG;
        forced.fullscreen_enabled = 0;
        forced.resolution = 1;
        // Other tests' windows come and go on the same X display: they take
        // the focus, which must not pause this game, and uncover this window
        // under the pointer, which must not pick a menu row; the pointer waits
        // in the display's corner, away from the centred window.
        forced.pause_when_unfocused = 0;
        main_startup(nullptr, &forced, STARTUP_WINDOW);
        SDL_WarpMouseGlobal(0, 0);
        started = true;
    }
    void TearDown() override {
        if (started)
            main_shutdown();
        if (!previous_directory.empty()) {
            EXPECT_EQ(chdir(previous_directory.c_str()), 0);
        }
    }

    // Holds an axis until the game shows the effect, then lets the stick
    // spring back to rest and waits until the game has seen it at rest.
    ::testing::AssertionResult push(int axis, int value, const std::function<bool()> &effect) {
        if (!pad.set_axis(axis, value))
            return ::testing::AssertionFailure() << pad.why();
        const bool seen = run_until(effect);
        pad.set_axis(axis, 0);
        if (!run_until(at_rest))
            return ::testing::AssertionFailure() << "the stick did not come back to rest";
        if (!seen)
            return ::testing::AssertionFailure() << "axis " << axis << " at " << value << " had no effect";
        return ::testing::AssertionSuccess();
    }

    // The movement stick down (or up) to the next (or previous) menu row.
    ::testing::AssertionResult menu_step(int value, const char *expected) {
        auto result = push(MOVE_Y, value, [expected] { return std::string(selected_text()) == expected; });
        return result << " (selected: " << selected_text() << ", wanted " << expected << ")";
    }

    // The fire stick up takes the selected row.
    ::testing::AssertionResult take_row(const std::function<bool()> &effect) {
        return push(FIRE_Y, FULL_NEGATIVE, effect);
    }

    virtual_pad pad;
    std::string previous_directory;
    bool started = false;
};

// Holds the movement axis until the ship has moved a unit and a half; the
// way it went.
::testing::AssertionResult flies(virtual_pad &pad, int axis, int value, vec2 *moved) {
    const vec2 from = ship.pos;
    pad.set_axis(axis, value);
    const bool went = run_until([&] {
        const vec2 d = vec2_sub(ship.pos, from);
        return vec2_length(&d) > 1.5f;
    }, 3.0);
    pad.set_axis(axis, 0);
    *moved = vec2_sub(ship.pos, from);
    run_until(at_rest);
    if (!went)
        return ::testing::AssertionFailure() << "the ship did not fly (moved " << moved->x << ", " << moved->y << ")";
    return ::testing::AssertionSuccess();
}

// The newest shot in flight that was not in flight before, or null.
const missile *new_shot(const bool was_active[MAX_MISSILES]) {
    for (int i = 0; i < MAX_MISSILES; i++)
        if (missile_slot(i)->active && !was_active[i])
            return missile_slot(i);
    return nullptr;
}

void note_shots(bool active[MAX_MISSILES]) {
    for (int i = 0; i < MAX_MISSILES; i++)
        active[i] = missile_slot(i)->active != 0;
}

} // namespace

TEST_F(PadFixture, MenusBindingFlyingAndFiringWithBothSticks) {
    ASSERT_STREQ(selected_text(), "Play");
    // The movement stick steers the main menu, the fire stick takes a row.
    ASSERT_TRUE(menu_step(FULL, "Replays"));
    ASSERT_TRUE(menu_step(FULL, "Credits"));
    ASSERT_TRUE(menu_step(FULL, "Options"));
    ASSERT_TRUE(menu_step(FULL_NEGATIVE, "Credits"));
    ASSERT_TRUE(menu_step(FULL, "Options"));
    ASSERT_TRUE(take_row([] { return std::string(selected_text()) == "Controls"; }));
    ASSERT_TRUE(take_row([] { return std::string(selected_text()) == "Type:"; }));
    menu *controls = menu_innermost(main_menu);
    ASSERT_STREQ(menu_item_display_text(controls->selected), "Type: Dual Analog");

    // "Move Left:" moves to the spare axis, pushed to its negative end.
    ASSERT_TRUE(menu_step(FULL, "Move Up:"));
    ASSERT_TRUE(menu_step(FULL, "Move Down:"));
    ASSERT_TRUE(menu_step(FULL, "Move Left:"));
    ASSERT_STREQ(menu_item_display_text(controls->selected), "Move Left: d-pad 1");
    ASSERT_TRUE(take_row([controls] { return controls->waiting_for_key == 1; }));
    EXPECT_EQ(controls->waiting_for_key, 1) << "letting the fire stick go ended the capture";
    ASSERT_TRUE(push(SPARE, FULL_NEGATIVE, [controls] { return controls->waiting_for_key == 0; }));
    EXPECT_EQ(options.pad_sticks[2], 13);
    EXPECT_STREQ(menu_item_display_text(controls->selected), "Move Left: d-pad 13");

    // Back out to the main menu and play.
    for (const char *row : {"Move Right:", "Fire Up:", "Fire Down:", "Fire Left:", "Fire Right:", "Go Back"})
        ASSERT_TRUE(menu_step(FULL, row));
    ASSERT_TRUE(take_row([] { return std::string(selected_text()) == "Controls"; }));

    // The movement stick to the right steps the resolution up a mode; the
    // window is rebuilt around the new mode and the pad goes on working.
    ASSERT_TRUE(menu_step(FULL, "Display"));
    ASSERT_TRUE(take_row([] { return std::string(selected_text()) == "Water Detail:"; }));
    ASSERT_TRUE(menu_step(FULL, "Smooth Motion:"));
    ASSERT_TRUE(menu_step(FULL, "Render Scale:"));
    ASSERT_TRUE(menu_step(FULL, "Pause When Unfocused:"));
    ASSERT_TRUE(menu_step(FULL, "Display Resolution:"));
    menu *display = menu_innermost(main_menu);
    const std::string mode_before = menu_item_display_text(display->selected);
    ASSERT_TRUE(push(MOVE_X, FULL, [display, mode_before] {
        return menu_item_display_text(display->selected) != mode_before;
    }));
    const int width_before = screen_width;
    ASSERT_TRUE(menu_step(FULL, "Display mode:"));
    ASSERT_TRUE(menu_step(FULL, "Apply Changes"));
    ASSERT_TRUE(take_row([width_before] { return screen_width != width_before; }));
    ASSERT_STREQ(selected_text(), "Go Back");
    ASSERT_TRUE(take_row([] { return std::string(selected_text()) == "Display"; }));
    for (const char *row : {"Sound", "Save Replays", "Go Back"})
        ASSERT_TRUE(menu_step(FULL, row));
    ASSERT_TRUE(take_row([] { return menu_at_top(main_menu); }));
    ASSERT_TRUE(menu_step(FULL_NEGATIVE, "Credits"));
    ASSERT_TRUE(menu_step(FULL_NEGATIVE, "Replays"));
    ASSERT_TRUE(menu_step(FULL_NEGATIVE, "Play"));
    ASSERT_TRUE(take_row([] { return current_state == &game_state; }));

    // The first wave: fly and fire, kept alive so the whole stretch is play.
    options.general->god_mode = 1;
    ASSERT_TRUE(run_until([] { return inner_state.state == IS_IN_GAME && ship.alive; }, 15.0));

    vec2 moved;
    ASSERT_TRUE(flies(pad, MOVE_X, FULL, &moved)) << "movement stick right";
    EXPECT_GT(moved.x, 1.4f);
    EXPECT_LT(std::fabs(moved.y), 0.1f);
    ASSERT_TRUE(flies(pad, MOVE_Y, FULL_NEGATIVE, &moved)) << "movement stick up";
    EXPECT_GT(moved.y, 1.4f);
    EXPECT_LT(std::fabs(moved.x), 0.1f);
    ASSERT_TRUE(flies(pad, SPARE, FULL_NEGATIVE, &moved)) << "the bound direction";
    EXPECT_LT(moved.x, -1.4f);
    EXPECT_LT(std::fabs(moved.y), 0.1f);
    ASSERT_TRUE(flies(pad, MOVE_Y, FULL, &moved)) << "movement stick down";
    EXPECT_LT(moved.y, -1.4f);
    // Its old direction moves the ship no more.
    const vec2 before = ship.pos;
    pad.set_axis(MOVE_X, FULL_NEGATIVE);
    run_until([] { return false; }, 0.5);
    pad.set_axis(MOVE_X, 0);
    EXPECT_EQ(ship.pos.x, before.x);
    ASSERT_TRUE(run_until(at_rest));

    // The fire stick: shots fly where it points.
    struct {
        int axis, value;
        vec2 heading;
    } fire[] = {{FIRE_Y, FULL_NEGATIVE, {0.f, 1.f}}, {FIRE_X, FULL, {1.f, 0.f}},
                {FIRE_Y, FULL, {0.f, -1.f}},         {FIRE_X, FULL_NEGATIVE, {-1.f, 0.f}}};
    for (const auto &f : fire) {
        SCOPED_TRACE(std::to_string(f.heading.x) + ", " + std::to_string(f.heading.y));
        bool was_active[MAX_MISSILES];
        note_shots(was_active);
        const int fired = game_stats.shots_fired;
        pad.set_axis(f.axis, f.value);
        ASSERT_TRUE(run_until([&] { return new_shot(was_active) != nullptr; }, 3.0)) << "no shot";
        const missile *shot = new_shot(was_active);
        const float along = shot->vel.x * f.heading.x + shot->vel.y * f.heading.y;
        const float across = shot->vel.x * f.heading.y - shot->vel.y * f.heading.x;
        EXPECT_GT(along, 0.f);
        EXPECT_LT(std::fabs(across), 0.2f * along); // the volley's spread is slight
        run_until([] { return false; }, 0.3);
        pad.set_axis(f.axis, 0);
        ASSERT_TRUE(run_until(at_rest));
        EXPECT_GE(game_stats.shots_fired, fired + 2);
    }

    // Part of the wave: circle with the movement stick and aim the fire stick
    // at the nearest foe, until foes fall.
    const int left_at_start = gc.foes_left;
    const auto start = std::chrono::steady_clock::now();
    const bool fought = run_until([&] {
        const double t = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        pad.set_axis(MOVE_X, static_cast<int>(FULL * std::cos(t)));
        pad.set_axis(MOVE_Y, static_cast<int>(FULL * std::sin(t)));
        const foe *target = foe_nearest(&ship.pos);
        int fx = 0, fy = 0;
        if (target) {
            const vec2 d = vec2_sub(target->common.pos, ship.pos);
            fx = std::fabs(d.x) > 0.4f * std::fabs(d.y) ? (d.x > 0 ? FULL : FULL_NEGATIVE) : 0;
            fy = std::fabs(d.y) > 0.4f * std::fabs(d.x) ? (d.y > 0 ? FULL_NEGATIVE : FULL) : 0;
        }
        pad.set_axis(FIRE_X, fx);
        pad.set_axis(FIRE_Y, fy);
        return gc.foes_left <= left_at_start - 3;
    }, 30.0);
    for (int axis : {MOVE_X, MOVE_Y, FIRE_X, FIRE_Y})
        pad.set_axis(axis, 0);
    EXPECT_TRUE(fought) << "foes left " << gc.foes_left << " of " << left_at_start;
    EXPECT_GT(gc.score, 0);
}
