// The ten best results, the rank names, and the name-entry state.
#pragma once

struct game_state_table;

constexpr int NUM_HIGH_SCORES = 10;

struct high_score {
    int score;
    int level; // level reached, from 1
    int wave;  // wave reached, from 1
    char name[4];
};

extern high_score high_scores[NUM_HIGH_SCORES];
// Row of the entry inserted last, -1 when none.
extern int newest_entry;

struct score_rank_result {
    const char *name;
    float red, green, blue;
};

// The table every new run starts from when there is no file.
void highscores_set_defaults();
// True when score beats the tenth entry.
bool highscore_qualifies(int score);
void highscore_insert(const char *name, int score, int level, int wave);
score_rank_result score_rank(int score);

extern const game_state_table high_score_entry_state;

// Preparation of enter_high_score_entry.
void high_score_entry_reset();
