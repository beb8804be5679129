// The pad layer on its own, without a game: which pad it takes, the player's
// mappings, and pads coming and going.
#include "virtual_pad.h"

#include "app/gamepad.h"
#include "core/input.h"
#include "core/keys.h"
#include "core/pad_names.h"
#include "test_support.h"

#include <SDL.h>
#include <gtest/gtest.h>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

// The game reads a pad's axes 0 to 6: seven at most.
constexpr int AXES_READ = 7;

constexpr int FULL = 32767;

// The game's events among SDL's pending ones.
std::vector<input_event> pad_events() {
    std::vector<input_event> events;
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
        input_event event;
        if (gamepad_event(e, &event))
            events.push_back(event);
    }
    return events;
}

// Runs in a scratch folder, where the player's files are looked for.
class Gamepad : public ::testing::Test {
  protected:
    void SetUp() override {
        char cwd[4096];
        ASSERT_NE(getcwd(cwd, sizeof cwd), nullptr);
        previous = cwd;
        ASSERT_EQ(chdir(dir.path.c_str()), 0);
    }
    void TearDown() override {
        gamepad_close();
        SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
        EXPECT_EQ(chdir(previous.c_str()), 0);
    }
    scratch_dir dir;
    std::string previous;
};

} // namespace

// A joystick SDL does not know, mapped in the player's gamecontrollerdb.txt:
// read by name, its right stick x (raw axis 3 here) where the left stick's
// x is read.
TEST_F(Gamepad, ThePlayersMappingsMakeAJoystickAController) {
    virtual_pad raw;
    ASSERT_TRUE(raw.attach(6)) << raw.why();
    // As in the community's files, the GUID without the CRC of the pad's name.
    std::string guid = raw.guid();
    guid.replace(4, 4, "0000");
    write_file(dir.file("gamecontrollerdb.txt"),
               "# a pad of the player's\n" + guid +
                   ",Kelvaris test joystick,leftx:a3,lefty:a4,rightx:a0,righty:a1,"
                   "lefttrigger:a2,righttrigger:a5,platform:Linux,\n");
    gamepad_open();
    EXPECT_EQ(pad_names_layout, PAD_LAYOUT_CONTROLLER);
    ASSERT_TRUE(raw.set_axis(3, FULL));
    pad_events();
    int16_t axes[AXES_READ] = {};
    ASSERT_EQ(gamepad_read_axes(axes, AXES_READ), 6);
    EXPECT_EQ(axes[0], FULL);
    EXPECT_EQ(axes[3], 0);
}

TEST_F(Gamepad, WithoutMappingsAJoystickIsReadByItsRawAxes) {
    virtual_pad raw;
    ASSERT_TRUE(raw.attach(7)) << raw.why();
    gamepad_open();
    EXPECT_EQ(pad_names_layout, PAD_LAYOUT_RAW);
    ASSERT_TRUE(raw.set_axis(3, FULL));
    pad_events();
    int16_t axes[AXES_READ] = {};
    ASSERT_EQ(gamepad_read_axes(axes, AXES_READ), 7);
    EXPECT_EQ(axes[3], FULL);
    EXPECT_EQ(axes[0], 0);
}

// A controller plugged in takes the place of a raw joystick; pulled out, the
// joystick is taken again and the game hears that its pad went.
TEST_F(Gamepad, AControllerPluggedInIsTakenBeforeARawJoystick) {
    virtual_pad raw, controller;
    ASSERT_TRUE(raw.attach(7)) << raw.why();
    gamepad_open();
    pad_events();
    EXPECT_EQ(pad_names_layout, PAD_LAYOUT_RAW);

    ASSERT_TRUE(controller.attach_controller()) << controller.why();
    EXPECT_TRUE(pad_events().empty());
    EXPECT_EQ(pad_names_layout, PAD_LAYOUT_CONTROLLER);
    ASSERT_TRUE(controller.set_button(SDL_CONTROLLER_BUTTON_B, true));
    std::vector<input_event> events = pad_events();
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0].type, INPUT_PAD_BUTTON_DOWN);
    EXPECT_EQ(events[0].key, KEY_ESCAPE);
    ASSERT_TRUE(controller.set_button(SDL_CONTROLLER_BUTTON_B, false));
    pad_events();

    // The raw joystick pulled out is not the pad in use: nothing to tell.
    raw.detach();
    EXPECT_TRUE(pad_events().empty());
    EXPECT_EQ(pad_names_layout, PAD_LAYOUT_CONTROLLER);
    controller.detach();
    events = pad_events();
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0].type, INPUT_PAD_REMOVED);
    int16_t axes[AXES_READ];
    EXPECT_EQ(gamepad_read_axes(axes, AXES_READ), 0);

    // Plugged in while none is in use: taken at once.
    ASSERT_TRUE(raw.attach(7)) << raw.why();
    EXPECT_TRUE(pad_events().empty());
    EXPECT_EQ(gamepad_read_axes(axes, AXES_READ), 7);
    EXPECT_EQ(pad_names_layout, PAD_LAYOUT_RAW);
}

// Each button as the key it acts as.
TEST_F(Gamepad, ButtonsAreTheKeysTheyActAs) {
    virtual_pad controller;
    ASSERT_TRUE(controller.attach_controller()) << controller.why();
    gamepad_open();
    pad_events();
    const struct {
        int button, key;
    } cases[] = {
        {SDL_CONTROLLER_BUTTON_A, KEY_RETURN},
        {SDL_CONTROLLER_BUTTON_B, KEY_ESCAPE},
        {SDL_CONTROLLER_BUTTON_BACK, KEY_ESCAPE},
        {SDL_CONTROLLER_BUTTON_START, KEY_PAUSE},
        {SDL_CONTROLLER_BUTTON_DPAD_UP, KEY_UP},
        {SDL_CONTROLLER_BUTTON_DPAD_DOWN, KEY_DOWN},
        {SDL_CONTROLLER_BUTTON_DPAD_LEFT, KEY_LEFT},
        {SDL_CONTROLLER_BUTTON_DPAD_RIGHT, KEY_RIGHT},
        {SDL_CONTROLLER_BUTTON_X, KEY_SPACE},
        {SDL_CONTROLLER_BUTTON_LEFTSHOULDER, KEY_SPACE},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.button);
        for (bool down : {true, false}) {
            ASSERT_TRUE(controller.set_button(c.button, down)) << controller.why();
            const std::vector<input_event> events = pad_events();
            ASSERT_EQ(events.size(), 1u);
            EXPECT_EQ(events[0].type, down ? INPUT_PAD_BUTTON_DOWN : INPUT_PAD_BUTTON_UP);
            EXPECT_EQ(events[0].key, c.key);
        }
    }
}
