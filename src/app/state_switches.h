// The state tables app puts together from the layers below, and the
// switches between the top-level states, installed at start-up. The
// switches also show the mouse pointer everywhere but in play and in a
// replay's playback, and start and end the recording of each game.
#pragma once

struct game_state_table;

// The game: the controller's tick and keys, and the in-game view.
extern const game_state_table game_state;

// Installs the switches for the layers below.
void state_switches_wire();
// The window lost the focus: a game in play pauses, as Escape would pause
// it, when the options ask for it; every other state goes on.
void state_switches_focus_lost();
// The pad in use was pulled out: a game in play pauses (whatever the
// options say), so the player can plug it in again and resume with Start.
void state_switches_pad_removed();
