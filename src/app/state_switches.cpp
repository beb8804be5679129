// The game state's table and the state switches.
#include "app/state_switches.h"

#include "app/demo.h"
#include "app/main.h"
#include "app/platform.h"
#include "core/game_state.h"
#include "core/highscores.h"
#include "core/options.h"
#include "core/replay_file.h"
#include "rendering/game/in_game_draw.h"
#include "simulation/game/in_game.h"
#include "simulation/game/replay.h"
#include "ui/credits.h"
#include "ui/front_end.h"
#include "ui/highscores_entry.h"
#include "ui/replays.h"

namespace {

// The tick goes to the replay recorder, which to_new_game starts and game_left ends.
void game_state_tick(const game_state_table *) {
    replay_record_game_tick();
}
void game_state_draw(const game_state_table *) { game_draw(); }
void game_state_key(const game_state_table *, int key) { game_key_pressed(key); }

// Each switch runs its preparation and replaces the current state.
void switch_to(const game_state_table *state) {
    // States are told apart by their table's address. The pointer hides for these two only, so the
    // demo, like the menus, shows it.
    platform_show_cursor(state != &game_state && state != &replay_watch_state);
    current_state = state;
}

// A game's recording ends when the game is left for anything but the pause
// menu; a name entered for it goes into its replay.
void game_left() {
    // Decided by the state being left, so this must run before switch_to replaces current_state. A
    // game that ends with a high score passes here twice: leaving play ends the recording, then
    // leaving the entry screen adds the name. A negative newest_entry means there is no entry to
    // index. From other states nothing happens.
    if (current_state == &game_state)
        replay_record_end(REPLAY_END_GAME_OVER);
    else if (current_state == &pause_state)
        replay_record_end(REPLAY_END_ABANDONED);
    else if (current_state == &high_score_entry_state && newest_entry >= 0)
        replay_record_name(high_scores[newest_entry].name);
}

void to_main_menu() {
    game_left();
    main_menu_enter();
    switch_to(&main_menu_state);
}

void to_new_game() {
    // The recording begins before game_new, so the new game's set-up already falls inside it.
    main_finish_loading();
    replay_record_begin();
    game_new();
    switch_to(&game_state);
}

// Resuming calls neither game_new nor the recorder, so the same game and recording carry on.
void to_game() { switch_to(&game_state); }

// The recording stays open during the pause, since game_left is not called here.
void to_pause() { switch_to(&pause_state); }

void to_high_score_entry() {
    game_left();
    high_score_entry_reset();
    switch_to(&high_score_entry_state);
}

void to_demo() {
    main_finish_loading();
    demo_enter();
    switch_to(&demo_state);
}

void to_credits() {
    main_finish_loading();
    credits_enter();
    switch_to(&credits_state);
}

void to_replays() {
    main_finish_loading();
    replay_list_enter();
    switch_to(&replay_list_state);
}

void to_watch_replay() {
    main_finish_loading();
    replay_watch_enter();
    switch_to(&replay_watch_state);
}

// Matched to the members by position. The functions share one signature, so two swapped entries
// would still compile and lead to the wrong state.
const state_switch_calls SWITCHES = {to_main_menu, to_new_game,         to_game,
                                     to_pause,     to_high_score_entry, to_demo,
                                     to_credits,   to_replays,          to_watch_replay};

} // namespace

const game_state_table game_state = {
    game_state_tick,       game_state_draw, state_ignore_position, state_ignore_position,
    state_ignore_position, game_state_key,  state_ignore_pad,
};

// SWITCHES lasts as long as the program, so its address stays valid after this call.
void state_switches_wire() {
    state_switches_install(&SWITCHES);
}

void state_switches_focus_lost() {
    // A game already paused fails the first test, so losing the focus again changes nothing.
    if (current_state == &game_state && options.pause_when_unfocused)
        enter_pause();
}

void state_switches_pad_removed() {
    if (current_state == &game_state)
        enter_pause();
}
