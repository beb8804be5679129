// The front-end states: main menu, pause menu and the demo.
#pragma once

struct game_state_table;

extern const game_state_table main_menu_state;
extern const game_state_table pause_state;
extern const game_state_table demo_state;

// Preparation of enter_main_menu.
void main_menu_enter();
