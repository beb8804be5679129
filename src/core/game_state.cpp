// The current state, and the switches between states, carried out by the
// calls app installs.
#include "core/game_state.h"

#include "util/fatal.h"

// Routes each state switch through one helper to the function installed for it, so installing must
// come before the first switch that is not held.
const game_state_table *current_state = nullptr;
int running = 0;

namespace {

state_switch_calls installed = {};
int held = 0;

void call(void (*fn)()) {
    // The hold is tested before the null check, so a held switch returns quietly even when nothing
    // is installed.
    if (held)
        return;
    if (!fn)
        fatal_error("no state switches installed");
    fn();
}

} // namespace

void state_ignore_tick(const game_state_table *) {}
void state_ignore_position(const game_state_table *, int, int) {}
void state_ignore_key(const game_state_table *, int) {}
void state_ignore_pad(const game_state_table *, int) {}

void state_switches_install(const state_switch_calls *calls) {
    // The table is copied, so the caller's own need not outlive this call; null empties every
    // slot.
    installed = calls ? *calls : state_switch_calls{};
}

void enter_main_menu() { call(installed.enter_main_menu); }
void start_game() { call(installed.start_game); }
void resume_game() { call(installed.resume_game); }
void enter_pause() { call(installed.enter_pause); }
void enter_high_score_entry() { call(installed.enter_high_score_entry); }
void enter_demo() { call(installed.enter_demo); }
void enter_credits() { call(installed.enter_credits); }
void enter_replays() {
    call(installed.enter_replays);
}
void watch_replay() {
    call(installed.watch_replay);
}

void state_switches_hold(int on) {
    held = on;
}
