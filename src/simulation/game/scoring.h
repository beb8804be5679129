// Points, the multiplier, combo chains, the time bonus and the statistics
// that count up into a bonus at the end of a level or game; also the drawing
// of fixed-width numbers and of the statistics tables.
#pragma once

#include "util/vec.h"

#include <cstdint>

struct stats_record {
    int32_t play_tics;     // ticks spent in play
    int32_t combos;        // combos scored
    int32_t shots_missed;  // shots, missiles and beams that ended without hitting anything
    int32_t shots_fired;   // shots, homing missiles and laser beams fired
    int32_t waves_cleared;
};

extern stats_record level_stats; // cleared when a level starts
extern stats_record game_stats;  // cleared when a game starts

// The count-up of the end-of-level and end-of-game tables.
struct final_stats {
    int time, accuracy, combos, waves;                 // seconds, percent, counts
    int shown_time, shown_accuracy, shown_combos, shown_waves;
    int bonus;      // points earned by the count-up so far
    int count_step; // ticks since the last unit was counted
};

extern final_stats stats_final;

constexpr int COMBO_WINDOW_TICKS = 3;   // a kill within this many ticks of the last extends the chain
constexpr int COMBO_MIN_KILLS = 3;
constexpr int COMBO_POINTS_PER_KILL = 30;
constexpr int COMBO_DISPLAY_TICKS = 60; // drawn frames
constexpr int MULTIPLIER_RISE_TICKS = 800;
constexpr int MAX_MULTIPLIER = 5;
constexpr int TIME_BONUS_THRESHOLD = 900; // wave timer ticks
constexpr int TIME_BONUS_PER_TICK = 5;

// The score log: every addition to the score during play, in order (kills,
// combos and time bonuses), so tools and tests can check a game's score
// against what happened in it. Cleared with each new game; entries beyond
// its size are not kept.
enum score_reason : int32_t {
    SCORE_KILL = 0,       // points: the foe's value, multiplier: the game's
    SCORE_COMBO = 1,      // points: kills in the chain
    SCORE_TIME_BONUS = 2, // points: the wave timer's ticks left
};

struct score_entry {
    int32_t reason;
    int32_t points;
    int32_t multiplier;
    int32_t added; // to the score
    int32_t tics;  // inner_state.tics of the addition
};

constexpr int SCORE_LOG_SIZE = 4096;

void score_log_clear();
int score_log_count();
const score_entry *score_log_entry(int i);

// A player kill worth points at pos (only while playing).
void score_kill(vec2 pos, int points);
// Once per play tick: the multiplier and the end of a combo chain.
void scoring_tick();
// Closes any open chain without scoring it.
void combo_reset();
// Leftover wave time as points, when the wave was cleared early enough.
void time_bonus();
void stats_clear(stats_record *stats);
// Accuracy counts, into both records: a projectile of the player's (shot,
// homing missile or laser beam) fired, and one that ended having hit nothing.
void stats_count_fired();
void stats_count_missed();
// Takes the final values of a statistics record and restarts the count-up.
void stats_finalize(const stats_record *stats);
// One tick of the count-up; 0 once everything is counted.
int stats_count_step();
