// The credits screen: fireworks over the sky, a heading, and the credit rows
// sliding in from the left. Any button, key or pad input returns to the menu.
#pragma once

struct game_state_table;

extern const game_state_table credits_state;

// Preparation of enter_credits.
void credits_enter();

// Ticks since the credits were entered.
int credits_elapsed_ticks();
int credits_row_count();
const char *credits_row_name(int k);
const char *credits_row_roles(int k);
// Where row k's name and roles are drawn after ticks ticks, on the virtual
// screen: they arrive at x 20 and x 60 and stay.
int credits_name_x(int k, int ticks);
int credits_roles_x(int k, int ticks);
