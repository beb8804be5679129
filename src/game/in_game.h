// The game state: the game controller's tick and the in-game view.
#pragma once

struct game_state_table;

extern const game_state_table game_state;

// New-game initialisation, run by start_game.
void game_new();
