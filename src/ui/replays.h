// The player's replays on screen: the list (date, name, score, level and
// wave, length, and the place the game holds in the high-score table, newest
// first; Return plays the chosen one, Delete removes it after a confirmation
// row, Escape goes back to the main menu), and the playback of the one
// chosen, in the game's own view with "REPLAY" and the speed over it: Space
// pauses, Right steps the speed to x2 and x4, Left back to x1, Escape
// returns to the list, as does the recording's end. A file that cannot be
// played shows as such, with its reason.
#pragma once

#include <string>

struct game_state_table;
struct replay_entry;

extern const game_state_table replay_list_state;
extern const game_state_table replay_watch_state;

// Preparation of enter_replays: ends a playback that was on and reads the
// replays folder again, keeping the row chosen before where it still is.
void replay_list_enter();
// Preparation of watch_replay: starts playing the recording loaded last.
void replay_watch_enter();

// Loads a file for watch_replay to play; "" or why it cannot be played.
std::string replay_watch_load(const char *path);
// With --replay: the playback's end (or Escape) ends the program instead of
// returning to the list.
void replay_watch_set_exit_at_end(int on);

// What the screens are doing, for tests and tools.
int replay_list_count();
int replay_list_selected();
const replay_entry *replay_list_entry(int index);
// 1 while the confirmation row asks whether to remove the chosen replay.
int replay_list_confirming();
// The line the list shows about the last thing that went wrong, or "".
const std::string &replay_list_message();
int replay_watch_speed();
int replay_watch_paused();
