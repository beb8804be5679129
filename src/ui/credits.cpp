// Credits. Until the screen lands, any key returns to the main menu.
#include "ui/credits.h"

#include "app/game_state.h"

namespace {

void credits_key(const game_state_table *, int) { enter_main_menu(); }

} // namespace

const game_state_table credits_state = {
    state_ignore_tick,     state_ignore_tick, state_ignore_position, state_ignore_position,
    state_ignore_position, credits_key,       state_ignore_pad,
};

void credits_enter() {}
