// The ten best results: the table with its file "highscores.txt" (read at
// start-up, written at exit), the insertion rule, and the rank names and
// colours. The menu draws the table (ui/highscores_table) and the name-entry
// state fills it (ui/highscores_entry).
#pragma once

#include <string>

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
// Start-up: "highscores.txt" or the defaults.
void highscores_load();
// Exit: writes "highscores.txt"; returns what highscores_write does.
[[nodiscard]] std::string highscores_save();
// True when score beats the tenth entry.
bool highscore_qualifies(int score);
void highscore_insert(const char *name, int score, int level, int wave);
score_rank_result score_rank(int score);
