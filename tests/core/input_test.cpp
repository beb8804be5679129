#include "core/input.h"

#include "core/keys.h"
#include "core/options.h"
#include "test_support.h"
#include "simulation/game/camera.h"

#include "core/display.h"
#include "simulation/game/in_game.h"

#include <cstring>
#include <initializer_list>
#include <vector>

namespace {

input_event key_event(int type, int sym) {
    return {type, sym, 0, 0};
}

// Any button: the platform reports them all alike.
input_event button_event(int type, int x, int y) {
    return {type, 0, x, y};
}

class Input : public ::testing::Test {
  protected:
    void SetUp() override {
        input_init();
        options_set_defaults(&record);
    }
    void collect(const input_event &e) { input_collect_event(&e); }
    options_record record{};
};

} // namespace

TEST_F(Input, KeyBitmapLayout) {
    collect(key_event(INPUT_KEY_DOWN, 273));
    EXPECT_EQ(key_state[273 / 8], 1u << (273 % 8));
    EXPECT_EQ(input_key_down(273), 1);
    collect(key_event(INPUT_KEY_UP, 273));
    EXPECT_EQ(input_key_down(273), 0);
}

TEST_F(Input, PadAxisThresholds) {
    struct {
        int16_t value;
        unsigned bits;
    } cases[] = {{-32768, 2u}, {-10922, 2u}, {-10921, 0u}, {10921, 0u}, {10922, 1u}, {32767, 1u}};
    for (const auto &c : cases) {
        int16_t axes[NUM_PAD_AXES] = {};
        axes[0] = c.value;
        input_read_pad(axes, NUM_PAD_AXES);
        EXPECT_EQ(pad_bits, c.bits) << c.value;
    }
    int16_t axes[NUM_PAD_AXES] = {0, 0, 0, 0, 0, 0, 20000};
    input_read_pad(axes, NUM_PAD_AXES);
    EXPECT_EQ(pad_bits, 1u << 12);
}

TEST_F(Input, DualAnalogLeftStickMovesLeft) {
    record.control_type = CONTROL_DUAL_ANALOG;
    int16_t axes[NUM_PAD_AXES] = {-32768};
    input_read_pad(axes, NUM_PAD_AXES);
    EXPECT_EQ(pad_bits, 2u);
    input_map_controls(&record);
    EXPECT_EQ(control_bits, static_cast<unsigned>(MOVE_LEFT));
}

TEST_F(Input, KeyboardControlsIgnoreThePadButItStillReportsEdges) {
    for (int type : {CONTROL_KEYBOARD, CONTROL_KEYBOARD_MOUSE}) {
        record.control_type = type;
        pad_bits = prev_pad_bits = 0;
        int16_t axes[NUM_PAD_AXES] = {-32768};
        input_read_pad(axes, NUM_PAD_AXES);
        EXPECT_TRUE(input_pad_newly_set(1));
        input_map_controls(&record);
        EXPECT_EQ(control_bits, 0u);
        EXPECT_FALSE(input_pad_newly_set(1));
    }
}

TEST_F(Input, KeyMappedToTwoControlsTurnsBothOn) {
    record.control_type = CONTROL_KEYBOARD;
    record.pad_keysyms[0] = 'q';
    record.pad_keysyms[4] = 'q';
    collect(key_event(INPUT_KEY_DOWN, 'q'));
    input_map_controls(&record);
    EXPECT_EQ(control_bits, static_cast<unsigned>(MOVE_UP | FIRE_UP));
}

TEST_F(Input, DefaultKeysMapToTheirControls) {
    record.control_type = CONTROL_KEYBOARD;
    const int keys[8] = {'w', 's', 'a', 'd', KEY_UP, KEY_DOWN, KEY_LEFT, KEY_RIGHT};
    for (int i = 0; i < 8; i++) {
        collect(key_event(INPUT_KEY_DOWN, keys[i]));
        input_map_controls(&record);
        EXPECT_EQ(control_bits, 1u << i) << i;
        collect(key_event(INPUT_KEY_UP, keys[i]));
    }
}

TEST_F(Input, MouseFireFollowsTheLastButtonEvent) {
    collect(button_event(INPUT_MOUSE_BUTTON_DOWN, 5, 6));
    collect(button_event(INPUT_MOUSE_BUTTON_DOWN, 5, 6));
    EXPECT_TRUE(control_bits & MOUSE_FIRE);
    collect(button_event(INPUT_MOUSE_BUTTON_UP, 5, 6));
    EXPECT_FALSE(control_bits & MOUSE_FIRE);
    // The per-pass rebuild leaves the mouse bit alone.
    collect(button_event(INPUT_MOUSE_BUTTON_DOWN, 5, 6));
    input_map_controls(&record);
    EXPECT_TRUE(control_bits & MOUSE_FIRE);
}

TEST_F(Input, MouseEventsOfAPassKeepTheLastPosition) {
    input_begin_pass();
    collect({INPUT_MOUSE_MOTION, 0, 10, 20});
    collect(button_event(INPUT_MOUSE_BUTTON_DOWN, 30, 40));
    EXPECT_EQ(pass_mouse.moved, 1);
    EXPECT_EQ(pass_mouse.button_down, 1);
    EXPECT_EQ(pass_mouse.button_up, 0);
    EXPECT_EQ(pass_mouse.x, 30);
    EXPECT_EQ(pass_mouse.y, 40);
    input_begin_pass();
    EXPECT_EQ(pass_mouse.moved, 0);
    EXPECT_EQ(pass_mouse.x, 0);
}

TEST_F(Input, QuitIsReported) {
    const input_event quit = {INPUT_QUIT, 0, 0, 0};
    EXPECT_EQ(input_collect_event(&quit), 1);
    const input_event other = {INPUT_MOUSE_MOTION, 0, 1, 2};
    EXPECT_EQ(input_collect_event(&other), 0);
}

TEST_F(Input, AimPointIsWhereThePointerRayMeetsTheArena) {
    // An 800 x 600 window, the camera 50 units above the arena's centre.
    screen_width = 800;
    screen_height = 600;
    gc.cam_x = gc.cam_y = 0.f;
    gc.cam_z = -50.f;

    // One pixel at distance 50 is 2 x 50 tan(22.5 deg) / 600 = 0.069 units, so
    // every expectation below is held to a seventh of a pixel.
    constexpr float TOLERANCE = 0.01f;

    // The centre column, and the row just below the window's middle: window
    // rows count up from the bottom, so pointer row 300 is window row 299.
    mouse_x = 400;
    mouse_y = 300;
    update_aim_point();
    EXPECT_NEAR(aim_x, 0.f, TOLERANCE);
    EXPECT_NEAR(aim_y, -0.0690356f, TOLERANCE);

    // A pointer off both axes.
    mouse_x = 123;
    mouse_y = 456;
    update_aim_point();
    EXPECT_NEAR(aim_x, -19.122859f, TOLERANCE);
    EXPECT_NEAR(aim_y, -10.838588f, TOLERANCE);

    // Moving the camera with the pointer at rest moves the aim point with it.
    gc.cam_x = 10.f;
    gc.cam_y = -4.f;
    update_aim_point();
    EXPECT_NEAR(aim_x, -29.122859f, TOLERANCE);
    EXPECT_NEAR(aim_y, -6.838588f, TOLERANCE);

    // The top row of the window at distance 50 sees 299/300 of 50 tan(22.5 deg) up.
    gc.cam_x = gc.cam_y = 0.f;
    mouse_x = 400;
    mouse_y = 0;
    update_aim_point();
    EXPECT_NEAR(aim_y, 20.641643f, TOLERANCE);
}

namespace {

// One pass of the main loop's input steps at time now: the events, the pad's
// axes, the repeats; whether key (or, with key -1, pad bit bit) was reported.
struct pass_result {
    bool key, bit;
};

class PadInput : public Input {
  protected:
    void SetUp() override {
        Input::SetUp();
        // Whatever an earlier case left held is let go.
        pass(0, {{INPUT_PAD_REMOVED, 0, 0, 0}});
    }
    pass_result pass(uint32_t now, std::initializer_list<input_event> events, int key = 0,
                     int bit = 0, const int16_t *axes = nullptr) {
        input_begin_pass();
        for (const input_event &e : events)
            collect(e);
        const int16_t rest[NUM_PAD_AXES] = {};
        input_read_pad(axes ? axes : rest, NUM_PAD_AXES);
        input_repeat_pass(now, &record);
        const pass_result r = {input_key_newly_pressed(key) != 0, input_pad_newly_set(bit) != 0};
        input_map_controls(&record);
        return r;
    }
};

} // namespace

TEST_F(PadInput, AButtonIsOneKeyPressThatHoldsNoKey) {
    record.control_type = CONTROL_KEYBOARD;
    const pass_result down = pass(0, {{INPUT_PAD_BUTTON_DOWN, KEY_UP, 0, 0}}, KEY_UP);
    EXPECT_TRUE(down.key);
    // The D-pad's Up is no fire key, though the arrow is bound to fire up.
    EXPECT_EQ(control_bits, 0u);
    EXPECT_EQ(input_key_down(KEY_UP), 0);
    EXPECT_FALSE(pass(33, {}, KEY_UP).key) << "held: no second press";
    EXPECT_FALSE(pass(66, {{INPUT_PAD_BUTTON_UP, KEY_UP, 0, 0}}, KEY_UP).key);

    // Told from the keyboard's own press of the same key.
    pass(99, {{INPUT_PAD_BUTTON_DOWN, KEY_RETURN, 0, 0}});
    EXPECT_TRUE(input_key_from_pad(KEY_RETURN));
    EXPECT_TRUE(
        pass(132, {{INPUT_PAD_BUTTON_UP, KEY_RETURN, 0, 0}, {INPUT_KEY_DOWN, KEY_RETURN, 0, 0}},
             KEY_RETURN)
            .key);
    EXPECT_FALSE(input_key_from_pad(KEY_RETURN));
    pass(165, {{INPUT_KEY_UP, KEY_RETURN, 0, 0}});
}

// Passes every 33 ms with the D-pad held from 0: the press, then a repeat
// once 400 ms have passed (at 429), then one 120 ms after each repeat.
TEST_F(PadInput, AHeldDpadRepeatsAfterADelay) {
    std::vector<uint32_t> reported;
    for (uint32_t now = 0; now <= 700; now += 33) {
        const std::initializer_list<input_event> events = {{INPUT_PAD_BUTTON_DOWN, KEY_DOWN, 0, 0}};
        if (pass(now, now == 0 ? events : std::initializer_list<input_event>{}, KEY_DOWN).key)
            reported.push_back(now);
    }
    EXPECT_EQ(reported, (std::vector<uint32_t>{0, 429, 561, 693}));
    // Let go: no more, and a new press starts the delay afresh.
    EXPECT_FALSE(pass(726, {{INPUT_PAD_BUTTON_UP, KEY_DOWN, 0, 0}}, KEY_DOWN).key);
    EXPECT_TRUE(pass(759, {{INPUT_PAD_BUTTON_DOWN, KEY_DOWN, 0, 0}}, KEY_DOWN).key);
    EXPECT_FALSE(pass(1155, {}, KEY_DOWN).key);
    EXPECT_TRUE(pass(1160, {}, KEY_DOWN).key);
    // A slow pass repeats once, not once for each interval it missed.
    EXPECT_TRUE(pass(1600, {}, KEY_DOWN).key);
    EXPECT_FALSE(pass(1601, {}, KEY_DOWN).key);
    pass(1700, {{INPUT_PAD_BUTTON_UP, KEY_DOWN, 0, 0}});
    // A and Start never repeat.
    for (int key : {KEY_RETURN, KEY_PAUSE, KEY_ESCAPE}) {
        EXPECT_TRUE(pass(2000, {{INPUT_PAD_BUTTON_DOWN, key, 0, 0}}, key).key);
        EXPECT_FALSE(pass(3000, {}, key).key) << key;
        pass(3033, {{INPUT_PAD_BUTTON_UP, key, 0, 0}});
    }
}

// The directions bound to movement repeat (the menus move by them); those
// bound to fire (the menus take a row by them) never do.
TEST_F(PadInput, OnlyMovementDirectionsRepeat) {
    struct {
        int axis, value, bit;
        bool repeats;
    } cases[] = {
        {1, 32767, 2, true},   // left stick down: move down
        {0, -32768, 1, true},  // left stick left: move left
        {4, 32767, 8, false},  // right stick down: fire down
        {6, 32767, 12, false}, // bound to nothing
    };
    uint32_t now = 0;
    for (const auto &c : cases) {
        int16_t axes[NUM_PAD_AXES] = {};
        axes[c.axis] = static_cast<int16_t>(c.value);
        EXPECT_TRUE(pass(now, {}, 0, c.bit, axes).bit) << c.bit;
        EXPECT_FALSE(pass(now + 300, {}, 0, c.bit, axes).bit) << c.bit;
        EXPECT_EQ(pass(now + 450, {}, 0, c.bit, axes).bit, c.repeats) << c.bit;
        pass(now + 500, {}, 0, c.bit);
        now += 1000;
    }
    // Fire down rebound to move down: it repeats now.
    options_bind_pad(&record, 1, 8);
    int16_t axes[NUM_PAD_AXES] = {0, 0, 0, 0, 32767};
    pass(now, {}, 0, 8, axes);
    EXPECT_TRUE(pass(now + 450, {}, 0, 8, axes).bit);
    pass(now + 500, {});
}

TEST_F(PadInput, APadPulledOutLetsGoOfItsButtons) {
    pass(0, {{INPUT_PAD_BUTTON_DOWN, KEY_LEFT, 0, 0}});
    EXPECT_FALSE(pass_pad_removed);
    pass(33, {{INPUT_PAD_REMOVED, 0, 0, 0}});
    EXPECT_TRUE(pass_pad_removed);
    EXPECT_FALSE(pass(1000, {}, KEY_LEFT).key) << "a button of a pad gone repeats no more";
    EXPECT_FALSE(pass_pad_removed) << "for one pass only";
}
