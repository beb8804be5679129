// The ten best results: the table with its file "highscores.txt" (read at
// start-up, written at exit), the insertion rule, the rank names and colours,
// the table as the main menu shows it, and the name-entry state with its
// on-screen keyboard.
#pragma once

#include <string>

struct game_state_table;

constexpr int NUM_HIGH_SCORES = 10;
constexpr int HIGH_SCORE_NAME_LENGTH = 3;

struct high_score {
    int score;
    int level; // level reached, from 1
    int wave;  // wave reached, from 1
    char name[HIGH_SCORE_NAME_LENGTH + 1];
};

extern high_score high_scores[NUM_HIGH_SCORES];
// Row of the entry inserted last, -1 when none.
extern int newest_entry;

struct score_rank_result {
    const char *name;
    float red, green, blue;
};

// The table every run starts from when there is no file.
void highscores_set_defaults();
// Reads a table file: 0 (table untouched) if it cannot be opened; a malformed
// file is fatal with "error reading highscore file".
int highscores_read(const char *path);
// Writes the table through a new file renamed over the old one. Returns the
// empty string, or why the file could not be written (naming it and the
// system's error).
[[nodiscard]] std::string highscores_write(const char *path);
// Start-up: "highscores.txt" or the defaults, and the table's digit widths.
void highscores_load();
// Exit: writes "highscores.txt"; returns what highscores_write does.
[[nodiscard]] std::string highscores_save();
// True when score beats the tenth entry.
bool highscore_qualifies(int score);
void highscore_insert(const char *name, int score, int level, int wave);
score_rank_result score_rank(int score);
// Draws the table with its header at (x, y) on the virtual screen; with a
// slide above 0 the rows are still on their way down, the top ones furthest up.
void highscores_draw_table(float x, float y, float slide);

// Name entry: the player types three characters on an on-screen keyboard.
extern const game_state_table high_score_entry_state;

constexpr int NUM_ENTRY_KEYS = 48;

enum entry_direction : int { ENTRY_UP = 0, ENTRY_DOWN = 1, ENTRY_LEFT = 2, ENTRY_RIGHT = 3 };

// Start-up: loads the key images and lays out the keyboard.
void high_score_entry_init();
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
