// Replays in the real game: games of the scripted pilot with each control
// type recorded and played back exactly; a changed input found at the next
// check; how a recording ends; the list of replays and the playback, driven
// with keys, pointer and pad.
#include "app/driver.h"
#include "app/state_switches.h"
#include "core/display.h"
#include "core/game_state.h"
#include "core/highscores.h"
#include "core/input.h"
#include "core/keys.h"
#include "core/options.h"
#include "core/replay_store.h"
#include "core/settings.h"
#include "rendering/gfx/display_draw.h"
#include "replay_games.h"
#include "simulation/fx/bubbles.h"
#include "simulation/game/in_game.h"
#include "simulation/game/replay.h"
#include "states_support.h"
#include "test_support.h"
#include "ui/front_end.h"
#include "ui/menu.h"
#include "ui/replays.h"
#include "util/rand.h"

#include <chrono>
#include <cstring>
#include <filesystem>

namespace fs = std::filesystem;

namespace {

constexpr int SHORT_GAME_TICKS = 900; // a game still going then ends from the pause menu

// Keyboard, keyboard and mouse (with a pilot that moves the mouse every
// tick), and pad: a game each, short enough for every run of the tests.
replay_game_choice short_game(int control_type) {
    replay_game_choice c = replay_game_choice_for(control_type);
    c.reaction_ticks = control_type == CONTROL_KEYBOARD_MOUSE ? 1 : 3;
    c.start_level = 0;
    c.start_wave = 2; // fast ducks and a brute: the pilot shoots and is shot at
    c.max_ticks = SHORT_GAME_TICKS;
    return c;
}

// The recordings of the three games, played once for the whole suite.
const std::vector<replay_game_result> &short_games() {
    static std::vector<replay_game_result> games;
    if (games.empty())
        for (int type : {CONTROL_KEYBOARD, CONTROL_KEYBOARD_MOUSE, CONTROL_DUAL_ANALOG})
            games.push_back(replay_game_play(short_game(type)));
    return games;
}

// The replays folder of the game's data copy, emptied.
std::string empty_replays_folder() {
    const std::string folder = current_directory() + "/" + REPLAY_FOLDER;
    fs::remove_all(folder);
    return folder;
}

std::string add_replay(const replay_recording &r) {
    std::string path;
    EXPECT_EQ(replay_store_add(r, &path), "");
    return path;
}

// Two replays of the first short game, a second apart from date on: the
// older's path, then the newer's.
std::pair<std::string, std::string> two_replays(int64_t date) {
    replay_recording a = short_games()[0].recording, b = a;
    a.header.date = date;
    b.header.date = date + 1;
    const std::string older = add_replay(a);
    return {older, add_replay(b)};
}

// The window resized as a player drags it: the game's screen takes the new
// size, the projection follows.
void resize_window(int width, int height) {
    options.window_width = width;
    options.window_height = height;
    set_video_mode();
    setup_projection();
    ASSERT_EQ(screen_width, width);
    ASSERT_EQ(screen_height, height);
}

// The list on screen, its intro aside.
void open_list() {
    main_menu_after_intro();
    ASSERT_TRUE(activate_row(main_menu, "Replays"));
    ASSERT_EQ(current_state, &replay_list_state);
}

} // namespace

TEST(Replay, PilotGamesOfEachControlTypeAreRecordedAndReproducedExactly) {
    for (const replay_game_result &game : short_games()) {
        const replay_recording &r = game.recording;
        SCOPED_TRACE(::testing::Message() << "control type " << r.header.control_type);
        EXPECT_GT(r.header.ticks, 100u);
        EXPECT_LE(r.header.ticks, static_cast<uint32_t>(SHORT_GAME_TICKS));
        EXPECT_EQ(r.checksums.size(), r.header.ticks / 30);
        EXPECT_EQ(r.header.final_score, game.score);
        EXPECT_GT(game.score, 0) << "the pilot shot nothing";
        // Only changes are kept: fewer events than ticks, far fewer where the
        // pilot looks at the arena every third tick only.
        EXPECT_LT(r.events.size(), r.header.ticks);
        if (r.header.control_type != CONTROL_KEYBOARD_MOUSE) {
            EXPECT_LT(r.events.size(), r.header.ticks / 2);
        }
        // Through the file's bytes and back, then played back.
        const std::vector<uint8_t> bytes = replay_encode(r);
        replay_recording back;
        ASSERT_EQ(replay_decode(bytes.data(), bytes.size(), &back), "");
        EXPECT_EQ(replay_game_verify(back), "");
    }
    // Each again, after the others have changed the world: the random
    // generator, the bubbles, explosions and all that a game leaves behind.
    for (const replay_game_result &game : short_games())
        EXPECT_EQ(replay_game_verify(game.recording), "");
}

TEST(Replay, TheRecordingHoldsWhatTheTickRead) {
    const replay_recording &keyboard = short_games()[0].recording;
    const replay_recording &mouse = short_games()[1].recording;
    const replay_recording &pad = short_games()[2].recording;
    EXPECT_EQ(keyboard.header.control_type, CONTROL_KEYBOARD);
    EXPECT_EQ(mouse.header.control_type, CONTROL_KEYBOARD_MOUSE);
    EXPECT_EQ(pad.header.control_type, CONTROL_DUAL_ANALOG);
    bool keys_fired = false, mouse_fired = false, pad_fired = false, pointer_moved = false;
    for (const replay_event &e : keyboard.events) {
        keys_fired |= (e.input.control_bits & (FIRE_UP | FIRE_DOWN | FIRE_LEFT | FIRE_RIGHT)) != 0;
        // The pointer and the button are nothing to a keyboard game.
        EXPECT_EQ(e.input.control_bits & MOUSE_FIRE, 0u);
        EXPECT_EQ(e.input.pointer_x, keyboard.events[0].input.pointer_x);
    }
    for (const replay_event &e : mouse.events) {
        mouse_fired |= (e.input.control_bits & MOUSE_FIRE) != 0;
        pointer_moved |= e.input.pointer_x != mouse.events[0].input.pointer_x;
        EXPECT_EQ(e.input.control_bits & (FIRE_UP | FIRE_DOWN | FIRE_LEFT | FIRE_RIGHT), 0u);
        EXPECT_EQ(e.input.view_width, 800);
        EXPECT_EQ(e.input.view_height, 600);
    }
    for (const replay_event &e : pad.events)
        pad_fired |= (e.input.control_bits & (FIRE_UP | FIRE_DOWN | FIRE_LEFT | FIRE_RIGHT)) != 0;
    EXPECT_TRUE(keys_fired);
    EXPECT_TRUE(mouse_fired);
    EXPECT_TRUE(pointer_moved);
    EXPECT_TRUE(pad_fired);
}

TEST(Replay, AChangedInputIsFoundAtTheNextCheck) {
    const replay_recording &played = short_games()[0].recording;
    // The first movement from tick 100 on (the ship is in play by then), let go.
    replay_recording changed = played;
    size_t k = 1;
    while (k < changed.events.size() &&
           (changed.events[k].tick < 100 || !(changed.events[k].input.control_bits & 0xF)))
        k++;
    ASSERT_LT(k, changed.events.size());
    const uint32_t tick = changed.events[k].tick;
    changed.events[k].input.control_bits &= ~0xFu;
    replay_play_begin(&changed);
    replay_step step = REPLAY_PLAYING;
    while (step == REPLAY_PLAYING)
        step = replay_play_tick();
    replay_play_end();
    EXPECT_EQ(step, REPLAY_DIFFERS);
    // The first check after the change: the one after tick 29, 59, ...
    EXPECT_EQ(replay_play_differs_at(), tick / 30 * 30 + 29);

    // A final score other than the game's is found on its last tick.
    replay_recording scored = played;
    scored.header.final_score++;
    EXPECT_EQ(replay_game_verify(scored), "differs at tick " +
                                              std::to_string(played.header.ticks - 1) + " of " +
                                              std::to_string(played.header.ticks));
}

TEST(Replay, APlaybackLeavesTheStateTheInputAndTheSettingsAsTheyWere) {
    main_menu_after_intro();
    const replay_recording &r = short_games()[1].recording;
    options.general->start_wave = 0;
    const int screen[2] = {screen_width, screen_height};
    driver_mouse_motion(17, 23);
    driver_mouse_button(1, 17, 23);
    driver_pass(1);
    const tick_input own = input_for_tick();
    ASSERT_EQ(replay_check(r), "");
    replay_play_begin(&r);
    EXPECT_EQ(options.general->start_wave, 2);
    while (replay_play_tick() == REPLAY_PLAYING)
        ;
    // The game over inside the playback switched nothing.
    EXPECT_EQ(current_state, &main_menu_state);
    EXPECT_TRUE(input_for_tick() == own);
    replay_play_end();
    EXPECT_EQ(options.general->start_wave, 0);
    EXPECT_EQ(screen_width, screen[0]);
    EXPECT_EQ(screen_height, screen[1]);
    driver_mouse_button(0, 17, 23);
    driver_pass(1);
}

TEST(Replay, HowEachGameEnds) {
    main_menu_after_intro();
    // Quitting during a game ends its recording where it stands.
    start_game();
    driver_run_ticks(50);
    replay_record_end(REPLAY_END_QUIT);
    ASSERT_NE(replay_last_recording(), nullptr);
    EXPECT_EQ(replay_last_recording()->header.end, REPLAY_END_QUIT);
    EXPECT_EQ(replay_last_recording()->header.ticks, 50u);
    EXPECT_EQ(replay_recording_on(), 0);
    // "END GAME": the ticks paused are no ticks of the game.
    start_game();
    driver_run_ticks(40);
    tap(KEY_ESCAPE);
    driver_run_ticks(20);
    ASSERT_TRUE(activate_row(pause_menu, "END GAME"));
    EXPECT_EQ(replay_last_recording()->header.end, REPLAY_END_ABANDONED);
    EXPECT_EQ(replay_last_recording()->header.ticks, 40u);
    EXPECT_EQ(replay_game_verify(*replay_last_recording()), "");
    // A game that makes the table takes the name entered for it.
    for (const replay_game_result &game : short_games()) {
        if (game.entered_name) {
            EXPECT_STREQ(game.recording.header.name, "AAA");
        }
    }
}

TEST(Replay, AFileFromOtherGameDataOrBrokenIsRefused) {
    replay_recording r = short_games()[0].recording;
    r.header.data_digest ^= 1;
    EXPECT_EQ(replay_check(r), "made with other game data");
    r = short_games()[0].recording;
    r.header.start_world.pop_back();
    EXPECT_EQ(replay_check(r), "damaged (start)");
    r = short_games()[0].recording;
    r.header.start_wave = 99;
    EXPECT_EQ(replay_check(r), "damaged (start)");

    scratch_dir dir;
    write_file(dir.file("bad.kvr"), "KELVREPL");
    const replay_verdict v = replay_verify_file(dir.file("bad.kvr").c_str());
    EXPECT_EQ(v.problem, "cut short");
}

TEST(ReplayList, ListsNewestFirstWithTheTableRowAndPlaysTheChosenOne) {
    const std::string folder = empty_replays_folder();
    const replay_recording &game = short_games()[0].recording;
    replay_recording older = game, newer = game, best = game;
    older.header.date = 1767225600;
    newer.header.date = older.header.date + 3600;
    best.header.date = older.header.date + 60;
    std::strcpy(best.header.name, "BEE");
    highscores_set_defaults();
    high_scores[0] = {best.header.final_score, best.header.final_level + 1,
                      best.header.final_wave + 1, "BEE"};
    add_replay(older);
    add_replay(newer);
    add_replay(best);
    write_file(folder + "/20200101-000000.kvr", "KELVREPL\x07");
    // Listed by the file's time, older than the others.
    fs::last_write_time(folder + "/20200101-000000.kvr",
                        fs::file_time_type::clock::now() - std::chrono::hours(24 * 365 * 20));
    open_list();
    ASSERT_EQ(replay_list_count(), 4);
    EXPECT_EQ(replay_list_entry(0)->header.date, newer.header.date);
    EXPECT_EQ(replay_list_entry(1)->table_row, 0);
    EXPECT_EQ(replay_list_entry(2)->header.date, older.header.date);
    EXPECT_EQ(replay_list_entry(3)->problem, "cut short");
    EXPECT_EQ(replay_list_selected(), 0);

    // The unplayable one says why and stays in the list.
    tap(KEY_UP);
    EXPECT_EQ(replay_list_selected(), 3);
    tap(KEY_RETURN);
    EXPECT_EQ(current_state, &replay_list_state);
    EXPECT_EQ(replay_list_message(), "20200101-000000.kvr: cut short");

    // Return on the newest plays it.
    tap(KEY_DOWN);
    EXPECT_EQ(replay_list_selected(), 0);
    tap(KEY_RETURN);
    ASSERT_EQ(current_state, &replay_watch_state);
    EXPECT_EQ(replay_play_ticks(), 1u);
    tap(KEY_ESCAPE);
    highscores_set_defaults();
    fs::remove_all(folder);
}

TEST(ReplayList, ThePlaybackPausesChangesSpeedAndReturnsToTheList) {
    const std::string folder = empty_replays_folder();
    add_replay(short_games()[2].recording);
    open_list();
    tap(KEY_RETURN);
    ASSERT_EQ(current_state, &replay_watch_state);
    const uint32_t ticks = short_games()[2].recording.header.ticks;
    struct {
        int key;
        int speed, paused;
        uint32_t ticks_per_pass;
    } steps[] = {
        {KEY_RIGHT, 2, 0, 2}, {KEY_RIGHT, 4, 0, 4}, {KEY_RIGHT, 4, 0, 4},
        {KEY_SPACE, 4, 1, 0}, {KEY_SPACE, 4, 0, 4}, {KEY_LEFT, 1, 0, 1},
    };
    for (const auto &s : steps) {
        tap(s.key);
        EXPECT_EQ(replay_watch_speed(), s.speed);
        EXPECT_EQ(replay_watch_paused(), s.paused);
        const uint32_t before = replay_play_ticks();
        driver_pass(1);
        EXPECT_EQ(replay_play_ticks() - before, s.ticks_per_pass) << "key " << s.key;
    }
    // At x4 to the end, and back in the list with nothing to say.
    tap(KEY_RIGHT);
    tap(KEY_RIGHT);
    for (uint32_t t = 0; t < ticks && current_state == &replay_watch_state; t++)
        driver_pass(1);
    EXPECT_EQ(current_state, &replay_list_state);
    EXPECT_EQ(replay_list_message(), "");
    // Escape leaves a playback at once, and the list for the main menu.
    tap(KEY_RETURN);
    ASSERT_EQ(current_state, &replay_watch_state);
    tap(KEY_ESCAPE);
    EXPECT_EQ(current_state, &replay_list_state);
    tap(KEY_ESCAPE);
    EXPECT_EQ(current_state, &main_menu_state);
    fs::remove_all(folder);
}

TEST(ReplayList, DeleteAsksFirstAndRemovesOnlyWhenAnswered) {
    const std::string folder = empty_replays_folder();
    const auto [older, newer] = two_replays(1767225600);
    open_list();
    tap(KEY_DELETE);
    EXPECT_EQ(replay_list_confirming(), 1);
    tap(KEY_DOWN); // the question stands until it is answered
    EXPECT_EQ(replay_list_selected(), 0);
    tap(KEY_ESCAPE);
    EXPECT_EQ(replay_list_confirming(), 0);
    EXPECT_EQ(current_state, &replay_list_state);
    EXPECT_TRUE(fs::exists(newer));
    tap(KEY_DELETE);
    tap(KEY_RETURN);
    EXPECT_FALSE(fs::exists(newer));
    EXPECT_TRUE(fs::exists(older));
    ASSERT_EQ(replay_list_count(), 1);
    EXPECT_EQ(replay_list_entry(0)->path, older);
    EXPECT_EQ(current_state, &replay_list_state);
    fs::remove_all(folder);
}

TEST(ReplayList, ThePointerAndThePadChooseAndPlay) {
    const std::string folder = empty_replays_folder();
    two_replays(1767225700);
    open_list();
    // The second row: its band in window pixels at 800 x 600, the virtual screen's own size.
    ASSERT_EQ(screen_width, 800);
    move_pointer(400, 170);
    EXPECT_EQ(replay_list_selected(), 1);
    move_pointer(400, 140);
    EXPECT_EQ(replay_list_selected(), 0);
    pad_press(options.pad_sticks[1]); // move down
    EXPECT_EQ(replay_list_selected(), 1);
    pad_press(options.pad_sticks[4]); // fire: play
    EXPECT_EQ(current_state, &replay_watch_state);
    tap(KEY_ESCAPE);
    click(400, 140);
    EXPECT_EQ(current_state, &replay_watch_state);
    EXPECT_EQ(replay_list_selected(), 0);
    tap(KEY_ESCAPE);
    tap(KEY_ESCAPE);
    fs::remove_all(folder);
}

TEST(ReplayList, AnEmptyFolderSaysSo) {
    empty_replays_folder();
    open_list();
    EXPECT_EQ(replay_list_count(), 0);
    tap(KEY_RETURN);
    tap(KEY_DELETE);
    EXPECT_EQ(replay_list_confirming(), 0);
    EXPECT_EQ(current_state, &replay_list_state);
    tap(KEY_ESCAPE);
}

TEST(ReplayList, SaveReplaysIsAnOptionsRowKeptInTheOptions) {
    main_menu_after_intro();
    ASSERT_TRUE(activate_row(main_menu, "Options"));
    menu *m = menu_innermost(main_menu);
    menu_item *row = item_named(m, "Save Replays");
    ASSERT_NE(row, nullptr);
    const int before = options.save_replays;
    EXPECT_STREQ(menu_item_display_text(row), before ? "Save Replays On" : "Save Replays Off");
    ASSERT_TRUE(activate_row(main_menu, "Save Replays"));
    EXPECT_EQ(options.save_replays, before ? 0 : 1);
    tap(KEY_LEFT);
    EXPECT_EQ(options.save_replays, before);
    ASSERT_TRUE(activate_row(main_menu, "Go Back"));
}

// A replay with the mouse holds the pointer with the size of the window it
// lay in, which the aim point follows: played in a window of another size and
// shape (resized during the playback too, drawn at a render scale of 50 % and
// Auto, with frames between the ticks), it is the recorded game; and a game
// recorded in a wide window plays back right in an 800 x 600 one.
TEST(ReplayList, AMouseGamePlaysTheSameInAWindowOfAnotherSize) {
    const std::string folder = empty_replays_folder();
    const int32_t saved_scale = options.render_scale, saved_smooth = options.smooth_motion;
    const int32_t saved_window[2] = {options.window_width, options.window_height};
    const replay_recording &at_800 = short_games()[1].recording;
    ASSERT_EQ(at_800.events[0].input.view_width, 800);
    add_replay(at_800);
    open_list();
    resize_window(960, 540);
    options.smooth_motion = 1;
    options.render_scale = 50;
    driver_set_drawing(1);
    tap(KEY_RETURN);
    ASSERT_EQ(current_state, &replay_watch_state);
    tap(KEY_RIGHT);
    tap(KEY_RIGHT); // x4
    for (int i = 0; i < 40 && current_state == &replay_watch_state; i++) {
        driver_pass(1);
        driver_pass_between(0.5f);
    }
    EXPECT_EQ(screen_width, 960) << "the playback left the window's size changed";
    resize_window(800, 600);
    options.render_scale = 0; // Auto
    for (int i = 0; i < 40 && current_state == &replay_watch_state; i++)
        driver_pass(1);
    driver_set_drawing(0);
    EXPECT_GT(replay_play_ticks(), 4u * 60) << "the playback ended early";
    for (uint32_t t = 0; t < at_800.header.ticks && current_state == &replay_watch_state; t++)
        driver_pass(1);
    EXPECT_EQ(current_state, &replay_list_state);
    EXPECT_EQ(replay_list_message(), "");
    tap(KEY_ESCAPE);
    options.render_scale = saved_scale;
    options.smooth_motion = saved_smooth;

    // The recorded pointer read in the window the playback runs in would aim
    // elsewhere: the window's size is no detail.
    replay_recording in_playback_window = at_800;
    for (replay_event &e : in_playback_window.events) {
        e.input.view_width = 960;
        e.input.view_height = 540;
    }
    EXPECT_NE(replay_game_verify(in_playback_window), "");

    // A game played in a wide window, watched at 800 x 600.
    resize_window(960, 540);
    const replay_game_result wide = replay_game_play(short_game(CONTROL_KEYBOARD_MOUSE));
    resize_window(800, 600);
    ASSERT_FALSE(wide.recording.events.empty());
    EXPECT_EQ(wide.recording.events[0].input.view_width, 960);
    EXPECT_EQ(wide.recording.events[0].input.view_height, 540);
    EXPECT_EQ(replay_game_verify(wide.recording), "");
    options.window_width = saved_window[0];
    options.window_height = saved_window[1];
    fs::remove_all(folder);
}
