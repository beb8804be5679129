// High scores. Until the table lands, name entry returns to the main menu at
// any key.
#include "ui/highscores.h"

#include "app/main.h"

namespace {

void entry_key(const game_state_table *, int) { enter_main_menu(); }

} // namespace

const game_state_table high_score_entry_state = {
    state_ignore_tick,     state_ignore_tick, state_ignore_position, state_ignore_position,
    state_ignore_position, entry_key,         state_ignore_pad,
};

void high_score_entry_reset() {}
