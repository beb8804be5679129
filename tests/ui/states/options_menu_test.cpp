// The options menus under the main and the pause menu: control type, key and
// pad capture, the display settings with "Apply Changes", and the volumes.
#include "states_support.h"

#include "core/keys.h"
#include "core/display.h"
#include "app/driver.h"
#include "audio/audio.h"
#include "core/game_state.h"
#include "core/options.h"
#include "core/pad_names.h"
#include "rendering/fx/water_draw.h"
#include "ui/front_end.h"
#include "ui/menu.h"
#include "ui/options_menu.h"

#include <AL/al.h>
#include <algorithm>

namespace {

// Opens Options and then the named submenu of the main menu, with the given control type.
class OptionsMenu : public ::testing::Test {
  protected:
    void SetUp() override {
        saved = options;
        main_menu_after_intro();
    }
    void TearDown() override {
        while (!menu_at_top(main_menu))
            menu_go_back(menu_innermost(main_menu));
        options.control_type = saved.control_type;
        for (int i = 0; i < NUM_CONTROLS; i++) {
            options.pad_keysyms[i] = saved.pad_keysyms[i];
            options.pad_sticks[i] = saved.pad_sticks[i];
        }
        // The display as the case found it: the window's size and mode, and
        // the water built at its detail, as the next case expects them.
        options_apply_display(saved.fullscreen_enabled, display_size_of(&saved),
                              display_window_size(&saved), saved.water_detail);
        options.resolution = saved.resolution;
        options.mode_width = saved.mode_width;
        options.mode_height = saved.mode_height;
        options.window_width = saved.window_width;
        options.window_height = saved.window_height;
        options.smooth_motion = saved.smooth_motion;
        options.pause_when_unfocused = saved.pause_when_unfocused;
        options.render_scale = saved.render_scale;
        options.music_volume = saved.music_volume;
        options.effects_volume = saved.effects_volume;
        options.pad_rumble = saved.pad_rumble;
        audio_set_volumes(options.music_volume, options.effects_volume);
    }

    menu *open(menu *root, const char *submenu) {
        EXPECT_TRUE(activate_row(root, "Options"));
        EXPECT_TRUE(activate_row(root, submenu));
        return menu_innermost(root);
    }

    // The value shown after a row's label.
    static std::string value_of(const menu *m, const char *label) {
        const menu_item *mi = item_named(m, label);
        if (!mi)
            return "(no row " + std::string(label) + ")";
        const std::string text = menu_item_display_text(mi);
        return text.substr(std::string(label).size() + 1);
    }

    options_record saved;
};

// Over the pixels of a band of window rows: the strongest red, and the
// strongest green and blue among the pixels whose red is above 200.
struct band_colours {
    int r = 0, g = 0, b = 0;
};

band_colours colours_in(const frame &f, int top, int bottom) {
    band_colours c;
    for (int y = std::max(top, 0); y < std::min(bottom, f.height); y++)
        for (int x = 0; x < f.width; x++) {
            const unsigned char *p = f.at(x, y);
            c.r = std::max<int>(c.r, p[0]);
            if (p[0] > 200) {
                c.g = std::max<int>(c.g, p[1]);
                c.b = std::max<int>(c.b, p[2]);
            }
        }
    return c;
}

// The window rows a menu row of the virtual screen covers.
int window_row(int virtual_y) {
    return virtual_y * screen_height / VIRTUAL_HEIGHT;
}

// Top of item mi's row in the menu m, on the virtual screen.
int row_top(const menu *m, const menu_item *mi) {
    int top = menu_origin(m).y;
    for (const menu_item *it : m->items) {
        if (it == mi)
            break;
        top += menu_item_height(it);
    }
    return top;
}

} // namespace

TEST_F(OptionsMenu, TheTreeUnderBothMenus) {
    for (menu *root : {main_menu, pause_menu}) {
        const menu_item *options_row = item_named(root, "Options");
        ASSERT_NE(options_row, nullptr);
        const menu *m = options_row->submenu;
        EXPECT_EQ(row_texts(m), (std::vector<std::string>{"Options", "", "Controls", "Display",
                                                          "Sound", "Save Replays", "", "Go Back"}));
        EXPECT_EQ(row_texts(item_named(m, "Controls")->submenu),
                  (std::vector<std::string>{
                      "Control Options", "", "Type:", "",
                      "Move Up:", "Move Down:", "Move Left:", "Move Right:", "",
                      "Fire Up:", "Fire Down:", "Fire Left:", "Fire Right:", "",
                      "Pad Rumble:", "", "Go Back"}));
        EXPECT_EQ(row_texts(item_named(m, "Display")->submenu),
                  (std::vector<std::string>{"Display Options", "", "Water Detail:",
                                            "Smooth Motion:", "Render Scale:",
                                            "Pause When Unfocused:", "", "Display Resolution:",
                                            "Display mode:", "",
                                            "Apply Changes", "", "Go Back"}));
        EXPECT_EQ(row_texts(item_named(m, "Sound")->submenu),
                  (std::vector<std::string>{"Sound Options", "", "Music Volume:",
                                            "Effects Volume:", "", "Go Back"}));
        EXPECT_FLOAT_EQ(item_named(m, "Controls")->submenu->scale, 0.8f);
    }
    // One copy each.
    EXPECT_NE(item_named(main_menu, "Options")->submenu,
              item_named(pause_menu, "Options")->submenu);
}

// The screen's own modes as SDL might list them on a wide desktop, offered
// beside the classic three for the length of a test. The one wide mode a
// window takes in these tests, 960 x 540, fits the test's X screen.
struct wide_screen_modes {
    std::vector<display_size> before = display_modes();
    display_size desktop = display_desktop_size();
    wide_screen_modes() {
        display_set_screen({{1920, 1080}, {960, 540}, {800, 600}, {320, 200}}, {1920, 1080});
    }
    ~wide_screen_modes() { display_set_screen(before, desktop); }
};

TEST_F(OptionsMenu, ApplyChangesAppearsAfterAChangeAndGoesAfterANoOpCycle) {
    wide_screen_modes modes;
    menu *display = open(main_menu, "Display");
    menu_item *apply = item_named(display, "Apply Changes");
    EXPECT_EQ(apply->enabled, 0);
    EXPECT_EQ(value_of(display, "Display Resolution:"), "800 x 600");
    EXPECT_EQ(value_of(display, "Display mode:"), "Windowed");

    ASSERT_TRUE(select_row(main_menu, "Display Resolution:"));
    const char *cycle[] = {"960 x 540", "1024 x 768", "1920 x 1080", "640 x 480", "800 x 600"};
    for (const char *expected : cycle) {
        tap(KEY_RETURN);
        EXPECT_EQ(value_of(display, "Display Resolution:"), expected);
        EXPECT_EQ(apply->enabled, 1);
    }
    ASSERT_TRUE(activate_row(main_menu, "Apply Changes"));
    EXPECT_EQ(apply->enabled, 0);
    EXPECT_EQ(options.resolution, 1);
    EXPECT_EQ(display_window_size(&options), (display_size{800, 600}));
    EXPECT_EQ(screen_width, 800);
    EXPECT_EQ(screen_height, 600);
    // The hidden row gave up the selection: Return now takes "Go Back".
    EXPECT_EQ(display->selected, item_named(display, "Go Back"));
    tap(KEY_RETURN);
    EXPECT_EQ(menu_innermost(main_menu), item_named(main_menu, "Options")->submenu);
}

// Left and Right step through the modes and stop at either end; a wide one
// applied opens a window of that size, kept as the window's size. The full
// screen keeps a resolution of its own, which the row shows and changes
// once "Display mode:" says "Full screen"; back in a window, the window has
// the size it had.
TEST_F(OptionsMenu, LeftAndRightStepTheResolutionAndAWideModeApplies) {
    wide_screen_modes modes;
    menu *display = open(main_menu, "Display");
    ASSERT_TRUE(select_row(main_menu, "Display Resolution:"));
    tap(KEY_LEFT);
    EXPECT_EQ(value_of(display, "Display Resolution:"), "640 x 480");
    tap(KEY_LEFT);
    EXPECT_EQ(value_of(display, "Display Resolution:"), "640 x 480");
    for (int i = 0; i < 2; i++)
        tap(KEY_RIGHT);
    EXPECT_EQ(value_of(display, "Display Resolution:"), "960 x 540");
    EXPECT_EQ(display->selected, item_named(display, "Display Resolution:"));
    ASSERT_TRUE(activate_row(main_menu, "Apply Changes"));
    EXPECT_EQ(screen_width, 960);
    EXPECT_EQ(screen_height, 540);
    EXPECT_EQ(options.window_width, 960);
    EXPECT_EQ(options.window_height, 540);
    EXPECT_EQ(options.resolution, 1) << "the full screen's resolution stays";

    // The full screen at 1920 x 1080, whatever the display: drawn at that
    // size (and scaled onto the display).
    ASSERT_TRUE(activate_row(main_menu, "Display mode:"));
    EXPECT_EQ(value_of(display, "Display Resolution:"), "800 x 600");
    ASSERT_TRUE(select_row(main_menu, "Display Resolution:"));
    for (int i = 0; i < 5; i++)
        tap(KEY_RIGHT);
    EXPECT_EQ(value_of(display, "Display Resolution:"), "1920 x 1080");
    ASSERT_TRUE(activate_row(main_menu, "Apply Changes"));
    EXPECT_EQ(options.fullscreen_enabled, 1);
    EXPECT_EQ(screen_width, 1920);
    EXPECT_EQ(screen_height, 1080);
    EXPECT_EQ(options.resolution, -1);
    EXPECT_EQ(options.mode_width, 1920);
    EXPECT_EQ(options.mode_height, 1080);

    // Back in a window: the size it had, and from there a classic one.
    ASSERT_TRUE(activate_row(main_menu, "Display mode:"));
    EXPECT_EQ(value_of(display, "Display Resolution:"), "960 x 540");
    ASSERT_TRUE(activate_row(main_menu, "Apply Changes"));
    EXPECT_EQ(options.fullscreen_enabled, 0);
    EXPECT_EQ(screen_width, 960);
    EXPECT_EQ(screen_height, 540);
    ASSERT_TRUE(select_row(main_menu, "Display Resolution:"));
    tap(KEY_LEFT);
    EXPECT_EQ(value_of(display, "Display Resolution:"), "800 x 600");
    ASSERT_TRUE(activate_row(main_menu, "Apply Changes"));
    EXPECT_EQ(screen_width, 800);
    EXPECT_EQ(display_window_size(&options), (display_size{800, 600}));
    options.resolution = 1;
}

// On a wide window the menus keep their 800 x 600 layout, scaled to the
// window's height and centred, and the pointer finds their rows there: at
// 960 x 540 the layout spans window x 120 to 840 at 0.9 pixels a unit.
TEST_F(OptionsMenu, ThePointerFindsTheRowsOfTheCentredLayoutOnAWideWindow) {
    wide_screen_modes modes;
    open(main_menu, "Display");
    ASSERT_TRUE(select_row(main_menu, "Display Resolution:"));
    tap(KEY_RIGHT); // 960 x 540
    ASSERT_TRUE(activate_row(main_menu, "Apply Changes"));
    ASSERT_EQ(screen_width, 960);
    ASSERT_EQ(screen_height, 540);
    while (!menu_at_top(main_menu))
        menu_go_back(menu_innermost(main_menu));

    // "Credits", left-aligned at x 20 of the layout: 10 units into its row
    // is window x (30 + 133.3) x 0.9 = 147.
    const menu_item *credits = item_named(main_menu, "Credits");
    const int y = static_cast<int>((row_top(main_menu, credits) + 18) * 0.9f);
    move_pointer(147, y);
    EXPECT_EQ(main_menu->selected, credits);
    // Where a stretched layout would have put "Quit" (x 30 x 1.2) is left of the menu now.
    const menu_item *quit = item_named(main_menu, "Quit");
    move_pointer(36, static_cast<int>((row_top(main_menu, quit) + 18) * 0.9f));
    EXPECT_EQ(main_menu->selected, credits);
    move_pointer(147, static_cast<int>((row_top(main_menu, quit) + 18) * 0.9f));
    EXPECT_EQ(main_menu->selected, quit);

    ASSERT_TRUE(activate_row(main_menu, "Options"));
    ASSERT_TRUE(activate_row(main_menu, "Display"));
    ASSERT_TRUE(select_row(main_menu, "Display Resolution:"));
    tap(KEY_LEFT);
    ASSERT_TRUE(activate_row(main_menu, "Apply Changes"));
    EXPECT_EQ(screen_width, 800);
}

// The on/off rows of the Display menu apply with "Apply Changes".
TEST_F(OptionsMenu, PauseWhenUnfocusedAndSmoothMotionApply) {
    const options_record before = options;
    options.pause_when_unfocused = 1;
    options.smooth_motion = 0;
    menu *display = open(main_menu, "Display");
    EXPECT_EQ(value_of(display, "Pause When Unfocused:"), "On");
    EXPECT_EQ(value_of(display, "Smooth Motion:"), "Off");
    ASSERT_TRUE(activate_row(main_menu, "Pause When Unfocused:"));
    ASSERT_TRUE(select_row(main_menu, "Smooth Motion:"));
    tap(KEY_RIGHT);
    EXPECT_EQ(value_of(display, "Pause When Unfocused:"), "Off");
    EXPECT_EQ(value_of(display, "Smooth Motion:"), "On");
    EXPECT_EQ(options.pause_when_unfocused, 1) << "not before Apply Changes";
    ASSERT_TRUE(activate_row(main_menu, "Apply Changes"));
    EXPECT_EQ(options.pause_when_unfocused, 0);
    EXPECT_EQ(options.smooth_motion, 1);
    EXPECT_EQ(screen_width, 800) << "no display change";
    options.pause_when_unfocused = before.pause_when_unfocused;
    options.smooth_motion = before.smooth_motion;
}

// Each volume steps by one with Left and Right, from 10 down to 0 and no
// further, and taking the row turns it up, from 10 round to 0; the sources
// play at once at 3 dB less per step.
TEST_F(OptionsMenu, VolumesStepAndAreHeardAtOnce) {
    ASSERT_TRUE(audio_device_open());
    options.music_volume = options.effects_volume = 10;
    audio_set_volumes(10, 10);
    menu *sound = open(main_menu, "Sound");
    EXPECT_EQ(value_of(sound, "Music Volume:"), "10");
    EXPECT_EQ(value_of(sound, "Effects Volume:"), "10");
    auto effect_gain = [] {
        ALfloat gain = -1.f;
        alGetSourcef(sound_source_name(SOUND_EXPLOSION_FOE, 2), AL_GAIN, &gain);
        return gain;
    };
    EXPECT_FLOAT_EQ(effect_gain(), 1.f);

    ASSERT_TRUE(select_row(main_menu, "Effects Volume:"));
    for (int i = 0; i < 5; i++)
        tap(KEY_LEFT);
    EXPECT_EQ(options.effects_volume, 5);
    EXPECT_EQ(value_of(sound, "Effects Volume:"), "5");
    EXPECT_NEAR(effect_gain(), 0.1778f, 0.0001f); // -15 dB
    EXPECT_EQ(options.music_volume, 10);
    for (int i = 0; i < 7; i++)
        tap(KEY_LEFT);
    EXPECT_EQ(options.effects_volume, 0);
    EXPECT_EQ(effect_gain(), 0.f);
    tap(KEY_RIGHT);
    EXPECT_EQ(options.effects_volume, 1);
    EXPECT_NEAR(effect_gain(), 0.0447f, 0.0001f); // -27 dB

    ASSERT_TRUE(select_row(main_menu, "Music Volume:"));
    tap(KEY_RIGHT); // already full
    EXPECT_EQ(options.music_volume, 10);
    tap(KEY_RETURN);
    EXPECT_EQ(options.music_volume, 0);
    EXPECT_EQ(music_gain(), 0.f);
    tap(KEY_RETURN);
    EXPECT_EQ(options.music_volume, 1);
    EXPECT_EQ(sound->selected, item_named(sound, "Music Volume:"));
}

// The music playing behind the pause menu follows its volume at once.
TEST_F(OptionsMenu, TheMusicBehindThePauseMenuTurnsDownAtOnce) {
    ASSERT_TRUE(audio_device_open());
    options.music_volume = 10;
    audio_set_volumes(10, options.effects_volume);
    start_game();
    ASSERT_TRUE(music_is_playing());
    EXPECT_FLOAT_EQ(music_gain(), 1.f);
    tap(KEY_ESCAPE);
    ASSERT_EQ(current_state, &pause_state);
    menu *sound = open(pause_menu, "Sound");
    ASSERT_TRUE(select_row(pause_menu, "Music Volume:"));
    for (int i = 0; i < 2; i++)
        tap(KEY_LEFT);
    EXPECT_NEAR(music_gain(), 0.5012f, 0.0001f); // -6 dB
    EXPECT_EQ(value_of(sound, "Music Volume:"), "8");
    while (!menu_at_top(pause_menu))
        menu_go_back(menu_innermost(pause_menu));
    enter_main_menu();
}

TEST_F(OptionsMenu, GoingBackWithoutApplyingDiscardsThePendingValues) {
    menu *display = open(main_menu, "Display");
    ASSERT_TRUE(activate_row(main_menu, "Water Detail:"));
    ASSERT_TRUE(activate_row(main_menu, "Display mode:"));
    EXPECT_EQ(value_of(display, "Display mode:"), "Full screen");
    ASSERT_TRUE(activate_row(main_menu, "Go Back"));
    EXPECT_EQ(options.fullscreen_enabled, 0);
    EXPECT_EQ(options.water_detail, saved.water_detail);
    ASSERT_TRUE(activate_row(main_menu, "Display"));
    EXPECT_EQ(value_of(display, "Display mode:"), "Windowed");
    EXPECT_EQ(item_named(display, "Apply Changes")->enabled, 0);
}

TEST_F(OptionsMenu, AWaterDetailChangeAppliesAlone) {
    options.water_detail = 2;
    menu *display = open(main_menu, "Display");
    EXPECT_EQ(value_of(display, "Water Detail:"), "HIGH");
    ASSERT_TRUE(activate_row(main_menu, "Water Detail:"));
    EXPECT_EQ(value_of(display, "Water Detail:"), "LOW");
    ASSERT_TRUE(activate_row(main_menu, "Apply Changes"));
    EXPECT_EQ(options.water_detail, 0);
    EXPECT_EQ(screen_width, 800);
}

// The render scale steps from Auto through 100, 75 and 50 % and back, Left
// and Right stop at either end, and Apply Changes takes it into the options.
TEST_F(OptionsMenu, TheRenderScaleStepsAndApplies) {
    options.render_scale = 0;
    menu *display = open(main_menu, "Display");
    EXPECT_EQ(value_of(display, "Render Scale:"), "Auto");
    ASSERT_TRUE(select_row(main_menu, "Render Scale:"));
    for (const char *expected : {"100 %", "75 %", "50 %", "Auto", "100 %"}) {
        tap(KEY_RETURN);
        EXPECT_EQ(value_of(display, "Render Scale:"), expected);
    }
    for (int i = 0; i < 5; i++)
        tap(KEY_RIGHT);
    EXPECT_EQ(value_of(display, "Render Scale:"), "50 %");
    tap(KEY_LEFT);
    EXPECT_EQ(value_of(display, "Render Scale:"), "75 %");
    EXPECT_EQ(options.render_scale, 0) << "nothing changes before Apply Changes";
    ASSERT_TRUE(activate_row(main_menu, "Apply Changes"));
    EXPECT_EQ(options.render_scale, 75);
    EXPECT_EQ(screen_width, 800);
    ASSERT_TRUE(activate_row(main_menu, "Go Back"));
    ASSERT_TRUE(activate_row(main_menu, "Display"));
    EXPECT_EQ(value_of(display, "Render Scale:"), "75 %");
}

// A water detail chosen together with a new resolution is not lost: the new
// display builds the water at it (LOW: a 128-texel target).
TEST_F(OptionsMenu, AWaterDetailChangedWithTheResolutionAppliesToo) {
    options.water_detail = 2;
    menu *display = open(main_menu, "Display");
    ASSERT_TRUE(activate_row(main_menu, "Water Detail:"));
    EXPECT_EQ(value_of(display, "Water Detail:"), "LOW");
    ASSERT_TRUE(select_row(main_menu, "Display Resolution:"));
    for (int i = 0; i < 8; i++) // Left stops at the smallest mode
        tap(KEY_LEFT);
    EXPECT_EQ(value_of(display, "Display Resolution:"), "640 x 480");
    ASSERT_TRUE(activate_row(main_menu, "Apply Changes"));
    EXPECT_EQ(screen_width, 640);
    EXPECT_EQ(options.water_detail, 0);
    EXPECT_EQ(water_target_size(), 128);
}

TEST_F(OptionsMenu, AKeyBoundTwiceLeavesNoneOnTheOtherRow) {
    options.control_type = CONTROL_KEYBOARD;
    menu *controls = open(main_menu, "Controls");
    EXPECT_EQ(value_of(controls, "Move Left:"), "A");
    EXPECT_EQ(value_of(controls, "Fire Left:"), "ARROW LEFT");
    ASSERT_TRUE(activate_row(main_menu, "Move Left:"));
    EXPECT_EQ(controls->waiting_for_key, 1);
    tap(KEY_LEFT); // captured, not a move
    EXPECT_EQ(controls->waiting_for_key, 0);
    EXPECT_EQ(options.pad_keysyms[2], 276);
    EXPECT_EQ(options.pad_keysyms[6], 0);
    EXPECT_EQ(value_of(controls, "Move Left:"), "ARROW LEFT");
    EXPECT_EQ(value_of(controls, "Fire Left:"), "NONE");
    EXPECT_EQ(controls->selected, item_named(controls, "Move Left:"));
}

TEST_F(OptionsMenu, ReturnAndEscapeCanBeBound) {
    options.control_type = CONTROL_KEYBOARD;
    menu *controls = open(main_menu, "Controls");
    ASSERT_TRUE(activate_row(main_menu, "Fire Up:"));
    tap(KEY_ESCAPE);
    EXPECT_EQ(options.pad_keysyms[4], 27);
    EXPECT_EQ(value_of(controls, "Fire Up:"), "ESCAPE");
    tap(KEY_RETURN); // starts capturing again
    tap(KEY_RETURN);
    EXPECT_EQ(options.pad_keysyms[4], 13);
    EXPECT_EQ(controls->waiting_for_key, 0);
}

TEST_F(OptionsMenu, TheCapturingRowTurnsRed) {
    options.control_type = CONTROL_KEYBOARD;
    menu *controls = open(main_menu, "Controls");
    ASSERT_TRUE(select_row(main_menu, "Move Up:"));
    driver_run_ticks(4);
    const menu_item *row = item_named(controls, "Move Up:");
    // The row's text hangs below its hit row; the next row's text starts 44 units down.
    const int top = window_row(row_top(controls, row));
    const int bottom = window_row(row_top(controls, row) + 40);
    const band_colours yellow = colours_in(draw_frame([] { menu_draw(main_menu); }), top, bottom);
    EXPECT_GT(yellow.r, 200);
    EXPECT_GT(yellow.g, 200);
    EXPECT_LT(yellow.b, 80);

    tap(KEY_RETURN);
    ASSERT_EQ(controls->waiting_for_key, 1);
    const band_colours red = colours_in(draw_frame([] { menu_draw(main_menu); }), top, bottom);
    EXPECT_GT(red.r, 200);
    EXPECT_LT(red.g, 80);
    EXPECT_LT(red.b, 80);
    tap(KEY_W);
    EXPECT_EQ(controls->waiting_for_key, 0);
}

TEST_F(OptionsMenu, PointingAtAnotherKindOfRowEndsACapture) {
    options.control_type = CONTROL_KEYBOARD;
    menu *controls = open(main_menu, "Controls");
    ASSERT_TRUE(activate_row(main_menu, "Move Up:"));
    ASSERT_EQ(controls->waiting_for_key, 1);
    const menu_item *back = item_named(controls, "Go Back");
    const int y = row_top(controls, back) + 10;
    move_pointer(400 * screen_width / VIRTUAL_WIDTH, y * screen_height / VIRTUAL_HEIGHT);
    EXPECT_EQ(controls->selected, back);
    EXPECT_EQ(controls->waiting_for_key, 0);
    EXPECT_EQ(options.pad_keysyms[0], saved.pad_keysyms[0]);
}

TEST_F(OptionsMenu, KeyboardMouseHidesTheFireRowsAndDownSkipsThem) {
    options.control_type = CONTROL_KEYBOARD;
    menu *controls = open(main_menu, "Controls");
    for (const char *fire : {"Fire Up:", "Fire Down:", "Fire Left:", "Fire Right:"})
        EXPECT_EQ(item_named(controls, fire)->enabled, 1) << fire;
    ASSERT_TRUE(activate_row(main_menu, "Type:"));
    EXPECT_EQ(options.control_type, CONTROL_KEYBOARD_MOUSE);
    EXPECT_EQ(value_of(controls, "Type:"), "Keyboard/Mouse");
    for (const char *fire : {"Fire Up:", "Fire Down:", "Fire Left:", "Fire Right:"})
        EXPECT_EQ(item_named(controls, fire)->enabled, 0) << fire;
    EXPECT_EQ(item_named(controls, "Move Right:")->enabled, 1);
    ASSERT_TRUE(select_row(main_menu, "Move Right:"));
    tap(KEY_DOWN);
    EXPECT_EQ(controls->selected, item_named(controls, "Pad Rumble:"));

    ASSERT_TRUE(activate_row(main_menu, "Type:"));
    EXPECT_EQ(value_of(controls, "Type:"), "Dual Analog");
    EXPECT_EQ(item_named(controls, "Fire Up:")->enabled, 1);
    ASSERT_TRUE(activate_row(main_menu, "Type:"));
    EXPECT_EQ(value_of(controls, "Type:"), "Keyboard");
}

TEST_F(OptionsMenu, DualAnalogCapturesPadDirectionsAndIgnoresKeys) {
    options.control_type = CONTROL_DUAL_ANALOG;
    menu *controls = open(main_menu, "Controls");
    EXPECT_EQ(value_of(controls, "Move Up:"), "Left Stick Up");
    ASSERT_TRUE(activate_row(main_menu, "Move Up:"));
    tap(KEY_Q); // ends the capture and keeps the old binding
    EXPECT_EQ(controls->waiting_for_key, 0);
    EXPECT_EQ(options.pad_sticks[0], 3);
    EXPECT_EQ(options.pad_keysyms[0], saved.pad_keysyms[0]);

    tap(KEY_RETURN);
    ASSERT_EQ(controls->waiting_for_key, 1);
    pad_press(7); // fire left's direction
    EXPECT_EQ(controls->waiting_for_key, 0);
    EXPECT_EQ(options.pad_sticks[0], 7);
    EXPECT_EQ(options.pad_sticks[6], -1);
    EXPECT_EQ(value_of(controls, "Move Up:"), "Right Stick Left");
    EXPECT_EQ(value_of(controls, "Fire Left:"), "None");
    // A joystick read by its raw axes: the directions by number.
    pad_names_layout = PAD_LAYOUT_RAW;
    EXPECT_EQ(value_of(controls, "Move Up:"), "d-pad 7");
    EXPECT_EQ(value_of(controls, "Move Down:"), "d-pad 2");
    pad_names_layout = PAD_LAYOUT_CONTROLLER;
}

// A pad's buttons bind no key: B gives a capture up, the rest leave it waiting.
TEST_F(OptionsMenu, APadsButtonsBindNothingAndBGivesACaptureUp) {
    for (int type : {CONTROL_KEYBOARD, CONTROL_DUAL_ANALOG}) {
        SCOPED_TRACE(type);
        options.control_type = type;
        menu *controls = open(main_menu, "Controls");
        ASSERT_TRUE(activate_row(main_menu, "Fire Up:"));
        for (int key : {KEY_RETURN, KEY_PAUSE, KEY_SPACE, KEY_UP}) {
            driver_pad_button(key, 1);
            driver_pass(1);
            driver_pad_button(key, 0);
            driver_pass(1);
            EXPECT_EQ(controls->waiting_for_key, 1) << key;
        }
        EXPECT_EQ(controls->selected, item_named(controls, "Fire Up:"));
        driver_pad_button(KEY_ESCAPE, 1);
        driver_pass(1);
        driver_pad_button(KEY_ESCAPE, 0);
        driver_pass(1);
        EXPECT_EQ(controls->waiting_for_key, 0);
        EXPECT_EQ(menu_innermost(main_menu), controls) << "B ended the capture only";
        EXPECT_EQ(options.pad_keysyms[4], saved.pad_keysyms[4]);
        EXPECT_EQ(options.pad_sticks[4], saved.pad_sticks[4]);
        // Then B goes back out, as Escape does.
        driver_pad_button(KEY_ESCAPE, 1);
        driver_pass(1);
        driver_pad_button(KEY_ESCAPE, 0);
        driver_pass(1);
        EXPECT_EQ(std::string(menu_innermost(main_menu)->selected->text), "Controls");
        while (!menu_at_top(main_menu))
            menu_go_back(menu_innermost(main_menu));
    }
}

TEST_F(OptionsMenu, PadRumbleTurnsOnAndOffAtOnce) {
    menu *controls = open(main_menu, "Controls");
    EXPECT_EQ(options.pad_rumble, 1);
    EXPECT_EQ(menu_item_display_text(item_named(controls, "Pad Rumble:")), std::string("Pad Rumble: On"));
    ASSERT_TRUE(activate_row(main_menu, "Pad Rumble:"));
    EXPECT_EQ(options.pad_rumble, 0);
    EXPECT_EQ(menu_item_display_text(item_named(controls, "Pad Rumble:")), std::string("Pad Rumble: Off"));
    tap(KEY_LEFT);
    EXPECT_EQ(options.pad_rumble, 1);
}

TEST_F(OptionsMenu, WithTheKeyboardTypesThePadDoesNotEndACapture) {
    options.control_type = CONTROL_KEYBOARD;
    menu *controls = open(main_menu, "Controls");
    ASSERT_TRUE(activate_row(main_menu, "Move Down:"));
    pad_press(9);
    EXPECT_EQ(controls->waiting_for_key, 1);
    EXPECT_EQ(options.pad_sticks[1], saved.pad_sticks[1]);
    tap(KEY_S);
    EXPECT_EQ(controls->waiting_for_key, 0);
}

TEST_F(OptionsMenu, ThePauseMenusTreeChangesTheSameRecord) {
    options.control_type = CONTROL_KEYBOARD;
    start_game();
    tap(KEY_ESCAPE);
    ASSERT_EQ(current_state, &pause_state);
    ASSERT_TRUE(activate_row(pause_menu, "Options"));
    ASSERT_TRUE(activate_row(pause_menu, "Controls"));
    ASSERT_TRUE(activate_row(pause_menu, "Move Right:"));
    tap(KEY_L);
    EXPECT_EQ(options.pad_keysyms[3], 'l');
    ASSERT_TRUE(activate_row(pause_menu, "Go Back"));
    ASSERT_TRUE(activate_row(pause_menu, "Go Back"));
    ASSERT_TRUE(menu_at_top(pause_menu));
    enter_main_menu();
}

TEST(KeyNames, NamesOfTheKeySymbols) {
    struct {
        int code;
        const char *name;
    } cases[] = {{0, "NONE"},   {1, ""},           {8, "BACKSPACE"},  {27, "ESCAPE"},
                 {48, "0"},     {57, "9"},         {97, "A"},         {122, "Z"},
                 {128, ""},     {160, "WORLD_0"},  {255, "WORLD_95"}, {256, "KP0"},
                 {265, "KP9"},  {271, "KP_ENTER"}, {273, "ARROW UP"}, {276, "ARROW LEFT"},
                 {282, "F1"},   {296, "F15"},      {297, ""},         {300, "NUMLOCK"},
                 {322, "UNDO"}, {323, ""},         {-1, ""}};
    for (const auto &c : cases)
        EXPECT_STREQ(options_menu_key_name(c.code), c.name) << c.code;
}
