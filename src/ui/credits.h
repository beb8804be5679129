// The credits screen.
#pragma once

struct game_state_table;

extern const game_state_table credits_state;

// Preparation of enter_credits.
void credits_enter();
