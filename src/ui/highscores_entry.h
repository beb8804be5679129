// High-score name entry: the state in which the player types three
// characters on an on-screen keyboard over the finished game.
#pragma once

struct game_state_table;

extern const game_state_table high_score_entry_state;

constexpr int NUM_ENTRY_KEYS = 48;

enum entry_direction : int { ENTRY_UP = 0, ENTRY_DOWN = 1, ENTRY_LEFT = 2, ENTRY_RIGHT = 3 };

// Start-up: lays out the keyboard.
void high_score_entry_init();
// Start-up, to draw it: the keys' images.
void high_score_entry_load_keys();
// Preparation of enter_high_score_entry: "---", nothing typed, "A" selected.
void high_score_entry_reset();

// What the entry state is doing, for tests and tools.
const char *high_score_entry_name(); // the three characters
int high_score_entry_name_length();
// Index of the selected key (0 "A" ... 46 "BACK", 47 "ACCEPT!").
int high_score_entry_selected();
const char *high_score_entry_key_label(int key);
// Top left corner of a key on the virtual screen.
float high_score_entry_key_x(int key);
float high_score_entry_key_y(int key);
// The key a link leads to, or -1.
int high_score_entry_link(int key, int direction);
// The key under a pointer position in window pixels, or -1.
int high_score_entry_key_at(int x, int y);
