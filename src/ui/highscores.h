// The high-score table, its file and the name-entry state.
#pragma once

struct game_state_table;

extern const game_state_table high_score_entry_state;

// Preparation of enter_high_score_entry.
void high_score_entry_reset();
