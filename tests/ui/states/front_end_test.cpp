// The main menu, pause and demo states through the real state tables.
#include "states_support.h"

#include "core/keys.h"
#include "app/demo.h"
#include "core/display.h"
#include "app/driver.h"
#include "core/game_state.h"
#include "core/input.h"
#include "core/options.h"
#include "audio/audio.h"
#include "simulation/game/in_game.h"
#include "ui/credits.h"
#include "ui/front_end.h"
#include "ui/menu.h"
#include "app/state_switches.h"


namespace {

std::string selected_text(const menu *root) {
    const menu *m = menu_innermost(const_cast<menu *>(root));
    return m->selected && m->selected->text ? m->selected->text : "";
}

// The pad bit of a fire or move direction with the default stick mapping.
constexpr int PAD_MOVE_DOWN = 2; // axis 1 pushed down
constexpr int PAD_FIRE_UP = 9;   // axis 4 pushed up

// Window position of the middle of a main-menu row: rows of 37 units from y 160,
// the separator before "Quit" 12.
int row_y(int row) {
    const int heights[6] = {37, 37, 37, 37, 12, 37};
    int top = 160;
    for (int i = 0; i < row; i++)
        top += heights[i];
    return (top + heights[row] / 2) * screen_height / 600;
}
int row_x() {
    return 40 * screen_width / 800;
}

void leave_to_top(menu *root) {
    while (!menu_at_top(root))
        ASSERT_TRUE(activate_row(root, "Go Back"));
}

} // namespace

TEST(MainMenu, ItsRowsAndTheirLayout) {
    EXPECT_EQ(row_texts(main_menu),
              (std::vector<std::string>{"Play", "Replays", "Credits", "Options", "", "Quit"}));
    EXPECT_EQ(main_menu->items[3]->type, MI_SUBMENU);
    EXPECT_EQ(main_menu->items[4]->type, MI_SEPARATOR);
    EXPECT_EQ(menu_origin(main_menu).x, 20);
    EXPECT_EQ(menu_origin(main_menu).y, 160);
    EXPECT_EQ(menu_item_height(main_menu->items[0]), 37);
}

TEST(MainMenu, DuringTheIntroOnlyThePadReachesTheMenu) {
    enter_main_menu();
    ASSERT_EQ(current_state, &main_menu_state);
    driver_run_ticks(37);
    const std::string before = selected_text(main_menu);
    tap(KEY_DOWN); // tick 38
    EXPECT_EQ(selected_text(main_menu), before);
    click(row_x(), row_y(5)); // "Quit", tick 39
    EXPECT_EQ(running, 1);
    EXPECT_EQ(current_state, &main_menu_state);
    move_pointer(row_x(), row_y(1)); // tick 40
    EXPECT_EQ(selected_text(main_menu), before);
    EXPECT_EQ(main_menu_intro_ticks(), 40);

    // The pad works already.
    pad_press(PAD_MOVE_DOWN);
    EXPECT_NE(selected_text(main_menu), before);
    // Now past the intro, keys work too.
    ASSERT_GT(main_menu_intro_ticks(), 40);
    tap(KEY_UP);
    EXPECT_EQ(selected_text(main_menu), before);
}

TEST(MainMenu, AnIntroTickCountOf40IsStillTheIntro) {
    enter_main_menu();
    driver_run_ticks(40);
    const std::string before = selected_text(main_menu);
    tap(KEY_DOWN); // the key arrives before the 41st tick runs
    EXPECT_EQ(selected_text(main_menu), before);
    tap(KEY_DOWN);
    EXPECT_NE(selected_text(main_menu), before);
}

TEST(MainMenu, ATapWithinOnePassReachesTheMenu) {
    main_menu_after_intro();
    ASSERT_TRUE(select_row(main_menu, "Play"));
    driver_key_down(KEY_DOWN);
    driver_key_up(KEY_DOWN);
    driver_pass(1);
    EXPECT_EQ(selected_text(main_menu), "Replays");
    EXPECT_EQ(input_key_down(KEY_DOWN), 0);
}

TEST(MainMenu, TheRowsSlideInFromTheLeftOnceTheIntroIsOver) {
    enter_main_menu();
    for (int i = 1; i <= 6; i++)
        EXPECT_EQ(menu_row_stagger(main_menu, i), -140 * i) << i;
    driver_run_ticks(40);
    EXPECT_EQ(menu_row_stagger(main_menu, 6), -840);
    driver_run_ticks(13);
    EXPECT_EQ(menu_row_stagger(main_menu, 1), -10);
    EXPECT_EQ(menu_row_stagger(main_menu, 6), -60);
    driver_run_ticks(1);
    EXPECT_EQ(menu_row_stagger(main_menu, 6), 0);
    driver_run_ticks(5);
    EXPECT_EQ(menu_row_stagger(main_menu, 6), 0);
}

TEST(MainMenu, TheBackdropApproachesAndTheTableSlidesDown) {
    enter_main_menu();
    EXPECT_FLOAT_EQ(main_menu_scene_depth(), 80.f);
    EXPECT_EQ(main_menu_table_slide(), 30);
    driver_run_ticks(41);
    EXPECT_EQ(main_menu_table_slide(), 29);
    EXPECT_NEAR(main_menu_scene_depth(), 80.f - 41 * 0.2f, 1e-3f);
    driver_run_ticks(29);
    EXPECT_EQ(main_menu_table_slide(), 0);
    driver_run_ticks(200);
    EXPECT_NEAR(main_menu_scene_depth(), 50.f, 0.2f);
    EXPECT_EQ(main_menu_table_slide(), 0);
}

TEST(MainMenu, IdleTicksStartTheDemoOnlyAtTheTopLevel) {
    main_menu_after_intro();
    ASSERT_TRUE(activate_row(main_menu, "Options"));
    ASSERT_FALSE(menu_at_top(main_menu));
    const int idle = main_menu_idle_ticks();
    driver_run_ticks(400);
    EXPECT_EQ(current_state, &main_menu_state);
    EXPECT_EQ(main_menu_idle_ticks(), idle);
    EXPECT_GT(main_menu_intro_ticks(), 400); // no demo came and went

    leave_to_top(main_menu);
    EXPECT_EQ(main_menu_idle_ticks(), 1); // the Return of "Go Back" set it to 0, its tick counted 1
    driver_run_ticks(299);
    EXPECT_EQ(main_menu_idle_ticks(), 300);
    EXPECT_GT(main_menu_intro_ticks(), 400);
    driver_run_ticks(1); // the 301st idle tick starts the demo...
    EXPECT_EQ(current_state, &demo_state);
    driver_run_ticks(1); // ...which plays the recording
    EXPECT_EQ(current_state, &demo_state);
    EXPECT_GT(demo_position(), 0);
    driver_tap_key(KEY_SPACE);
    EXPECT_EQ(current_state, &main_menu_state);
}

TEST(MainMenu, AnyInputResetsTheIdleCount) {
    main_menu_after_intro();
    driver_run_ticks(100);
    EXPECT_EQ(main_menu_idle_ticks(), 101); // the 41st tick of the intro counted already
    move_pointer(700, 10);                  // nowhere near a row
    EXPECT_EQ(main_menu_idle_ticks(), 1);
    driver_run_ticks(10);
    pad_press(13); // axis 6: no menu meaning, still input
    EXPECT_EQ(main_menu_idle_ticks(), 2);
}

TEST(MainMenu, PlayStartsAGameAndQuitEndsTheLoop) {
    main_menu_after_intro();
    ASSERT_TRUE(activate_row(main_menu, "Play"));
    EXPECT_EQ(current_state, &game_state);
    EXPECT_EQ(inner_state.state, IS_GET_READY);

    main_menu_after_intro();
    ASSERT_TRUE(select_row(main_menu, "Quit"));
    click(row_x(), row_y(5));
    EXPECT_EQ(running, 0);
    running = 1;
}

TEST(MainMenu, ThePointerSelectsAndClicksRows) {
    main_menu_after_intro();
    driver_run_ticks(14); // the rows have arrived
    move_pointer(row_x(), row_y(2));
    EXPECT_EQ(selected_text(main_menu), "Credits");
    move_pointer(row_x(), row_y(4)); // the separator: nothing
    EXPECT_EQ(selected_text(main_menu), "Credits");
    click(row_x(), row_y(2));
    EXPECT_EQ(current_state, &credits_state);
}

TEST(PauseMenu, ItsRowsAndTheRowItRemembers) {
    EXPECT_EQ(first_pause_selection(), "QUIT");
    EXPECT_EQ(row_texts(pause_menu),
              (std::vector<std::string>{"QUIT", "Options", "END GAME", "CONTINUE"}));
    EXPECT_EQ(pause_menu->items[1]->type, MI_SUBMENU);

    start_game();
    driver_run_ticks(10);
    tap(KEY_ESCAPE);
    ASSERT_EQ(current_state, &pause_state);
    ASSERT_TRUE(activate_row(pause_menu, "CONTINUE"));
    EXPECT_EQ(current_state, &game_state);
    tap(KEY_ESCAPE);
    ASSERT_EQ(current_state, &pause_state);
    EXPECT_EQ(selected_text(pause_menu), "CONTINUE");
    tap(KEY_ESCAPE); // does nothing in the pause menu
    EXPECT_EQ(current_state, &pause_state);
    tap(KEY_RETURN);
    EXPECT_EQ(current_state, &game_state);
}

// Pause (a pad's Start) pauses a game and goes on with it from anywhere in
// the pause menu; Escape leaves a submenu of it.
TEST(PauseMenu, PauseGoesOnFromAnyRowAndEscapeLeavesASubmenu) {
    start_game();
    driver_run_ticks(10);
    tap(KEY_PAUSE);
    ASSERT_EQ(current_state, &pause_state);
    ASSERT_TRUE(activate_row(pause_menu, "Options"));
    ASSERT_TRUE(activate_row(pause_menu, "Sound"));
    tap(KEY_ESCAPE);
    EXPECT_EQ(selected_text(pause_menu), "Sound");
    ASSERT_TRUE(activate_row(pause_menu, "Sound"));
    const int tics = gc.tics;
    tap(KEY_PAUSE);
    EXPECT_EQ(current_state, &game_state);
    EXPECT_EQ(gc.tics, tics + 1); // the tick of the pass that went on
    while (!menu_at_top(pause_menu))
        menu_go_back(menu_innermost(pause_menu));
    enter_main_menu();
}

TEST(PauseMenu, TheGameStandsStillWhilePaused) {
    start_game();
    driver_run_ticks(5);
    tap(KEY_ESCAPE);
    const int tics = gc.tics;
    const int state_tics = inner_state.tics;
    driver_run_ticks(50);
    EXPECT_EQ(gc.tics, tics);
    EXPECT_EQ(inner_state.tics, state_tics);
    ASSERT_TRUE(activate_row(pause_menu, "CONTINUE"));
    EXPECT_EQ(gc.tics, tics + 1); // the tick of the pass that resumed
    driver_run_ticks(1);
    EXPECT_EQ(gc.tics, tics + 2);
}

TEST(PauseMenu, EndGameFadesTheMusicOutAndTheNextGamePlaysItAgain) {
    start_game();
    driver_run_ticks(10);
    ASSERT_TRUE(music_is_playing());
    EXPECT_FLOAT_EQ(music_gain(), 1.f);
    tap(KEY_ESCAPE);
    ASSERT_TRUE(activate_row(pause_menu, "END GAME"));
    EXPECT_EQ(current_state, &main_menu_state);
    EXPECT_EQ(main_menu_intro_ticks(), 1); // the intro started again with the pass's tick
    driver_run_ticks(15);
    EXPECT_TRUE(music_is_playing());
    EXPECT_LT(music_gain(), 0.6f);
    EXPECT_GT(music_gain(), 0.3f);
    driver_run_ticks(20);
    EXPECT_FALSE(music_is_playing());

    driver_run_ticks(10); // past the intro
    ASSERT_TRUE(activate_row(main_menu, "Play"));
    EXPECT_TRUE(music_is_playing());
    EXPECT_FLOAT_EQ(music_gain(), 1.f);
    enter_main_menu();
    music_stop();
}

TEST(PauseMenu, QuitEndsTheLoop) {
    start_game();
    tap(KEY_ESCAPE);
    ASSERT_TRUE(activate_row(pause_menu, "QUIT"));
    EXPECT_EQ(running, 0);
    running = 1;
    enter_main_menu();
}

// Another window takes the focus: a game in play pauses under the pause
// menu, with the row it remembers, and a held mouse button no longer fires;
// with "Pause When Unfocused: Off", or in a menu, nothing changes.
TEST(PauseMenu, LosingTheFocusPausesAGameInPlay) {
    start_game();
    driver_run_ticks(10);
    driver_mouse_button(1, 400, 300);
    driver_run_ticks(1);
    ASSERT_TRUE(control_bits & MOUSE_FIRE);
    driver_focus_lost();
    driver_run_ticks(1);
    EXPECT_EQ(current_state, &pause_state);
    EXPECT_FALSE(control_bits & MOUSE_FIRE);
    const int tics = gc.tics;
    driver_run_ticks(5);
    EXPECT_EQ(gc.tics, tics);
    driver_mouse_button(0, 400, 300);
    ASSERT_TRUE(activate_row(pause_menu, "CONTINUE"));
    ASSERT_EQ(current_state, &game_state);

    options.pause_when_unfocused = 0;
    driver_focus_lost();
    driver_run_ticks(1);
    EXPECT_EQ(current_state, &game_state);
    options.pause_when_unfocused = 1;

    enter_main_menu();
    driver_focus_lost();
    driver_run_ticks(1);
    EXPECT_EQ(current_state, &main_menu_state);
}

TEST(Demo, AKeyDuringTheFirstTickReturnsBeforeAnythingIsDrawn) {
    enter_demo();
    ASSERT_EQ(current_state, &demo_state);
    driver_key_down(KEY_SPACE);
    driver_key_up(KEY_SPACE);
    driver_pass(1);
    EXPECT_EQ(current_state, &main_menu_state);
    EXPECT_EQ(main_menu_intro_ticks(), 1);
}
