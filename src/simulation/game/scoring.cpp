// Scoring rules and the statistics count-up.
#include "simulation/game/scoring.h"

#include "audio/audio.h"
#include "simulation/game/in_game.h"
#include "simulation/game/in_game_text.h"

// Turns kills, quick chains of kills and leftover wave time into score, and counts a statistics
// record up into a bonus. score_kill pays at once and lengthens the chain, while scoring_tick
// later notices that the chain has ended and pays for it; both measure time by inner_state.tics.
// Additions to gc.score are also logged. For the count-up, stats_finalize must run before the
// stats_count_step calls; its bonus gathers in stats_final and is not added to gc.score here.
stats_record level_stats;
stats_record game_stats;
final_stats stats_final;

namespace {

// Negative, because 0 can be the tick of a real kill.
constexpr int NO_CHAIN = -1;
constexpr float KILL_TEXT_COLOR[4] = {1.f, 1.f, 1.f, 1.f};
constexpr int KILL_TEXT_TICKS = 15;
constexpr int COUNT_SOUND = 2;

int last_kill_tics = NO_CHAIN;
int chain_count = 0;

score_entry score_log[SCORE_LOG_SIZE];
int score_log_used = 0;

void log_score(score_reason reason, int points, int multiplier, int added) {
    // A full log drops the entry silently; the score itself has already been changed by the
    // caller.
    if (score_log_used < SCORE_LOG_SIZE)
        score_log[score_log_used++] = {reason, points, multiplier, added, inner_state.tics};
}

// Member pointers let one loop count every row: the target, the number shown so far, the calls
// each unit takes and the points it earns.
struct count_row {
    int final_stats::*value;
    int final_stats::*shown;
    int ticks_per_unit;
    int points_per_unit;
};

// Rows are counted in this order, each to its end before the next. Three waves, for example, take
// 3 * 8 = 24 calls and earn 1500 points.
constexpr count_row COUNT_ROWS[] = {
    {&final_stats::time, &final_stats::shown_time, 1, 5},
    {&final_stats::accuracy, &final_stats::shown_accuracy, 2, 30},
    {&final_stats::combos, &final_stats::shown_combos, 4, 50},
    {&final_stats::waves, &final_stats::shown_waves, 8, 500},
};

} // namespace

void score_kill(vec2 pos, int points) {
    if (inner_state.state != IS_IN_GAME)
        return;
    const int scored = points * gc.multiplier;
    // The text grows with the points before multiplying, but shows the multiplied number: 200
    // points give size 1.3 at any multiplier.
    text_add(pos, KILL_TEXT_COLOR, points * 0.0015f + 1.f, KILL_TEXT_TICKS, "%d", scored);
    gc.score += scored;
    log_score(SCORE_KILL, points, gc.multiplier, scored);
    // The first kill opens a chain, and the window is inclusive: after a kill at tick 10, one at
    // tick 13 still extends it.
    if (last_kill_tics == NO_CHAIN || inner_state.tics - last_kill_tics <= COMBO_WINDOW_TICKS)
        chain_count++;
    last_kill_tics = inner_state.tics;
}

void scoring_tick() {
    // Counting from 0, the 800th call raises the multiplier. At the maximum the ticks simply go on
    // counting.
    if (gc.multiplier_tics + 1 >= MULTIPLIER_RISE_TICKS && gc.multiplier < MAX_MULTIPLIER) {
        gc.multiplier++;
        gc.multiplier_tics = 0;
    } else {
        gc.multiplier_tics++;
    }

    if (last_kill_tics != NO_CHAIN && inner_state.tics - last_kill_tics > COMBO_WINDOW_TICKS) {
        if (chain_count >= COMBO_MIN_KILLS) {
            level_stats.combos++;
            game_stats.combos++;
            gc.combo_display_tics = COMBO_DISPLAY_TICKS;
            // Chains are paid without the multiplier: four kills give 4 * 30 = 120.
            gc.score += chain_count * COMBO_POINTS_PER_KILL;
            log_score(SCORE_COMBO, chain_count, 1, chain_count * COMBO_POINTS_PER_KILL);
            gc.combo_display_count = chain_count;
        }
        // Chains too short to score are closed as well. Without this the condition would stay true
        // and a combo would be paid again on every tick.
        combo_reset();
    }
}

void combo_reset() {
    last_kill_tics = NO_CHAIN;
    chain_count = 0;
}

void time_bonus() {
    if (gc.wave_timer > TIME_BONUS_THRESHOLD) {
        // The whole timer is paid, not just the part above the threshold: 900 gives nothing, 901
        // gives 4505.
        gc.score += gc.wave_timer * TIME_BONUS_PER_TICK;
        log_score(SCORE_TIME_BONUS, gc.wave_timer, 1, gc.wave_timer * TIME_BONUS_PER_TICK);
    }
}

void score_log_clear() {
    score_log_used = 0;
}

int score_log_count() {
    return score_log_used;
}

// The index is not checked; it must be from 0 to score_log_count() - 1.
const score_entry *score_log_entry(int i) {
    return &score_log[i];
}

void stats_clear(stats_record *stats) { *stats = {}; }

void stats_count_fired() {
    level_stats.shots_fired++;
    game_stats.shots_fired++;
}

void stats_count_missed() {
    level_stats.shots_missed++;
    game_stats.shots_missed++;
}

void stats_finalize(const stats_record *stats) {
    // Zeroes the shown numbers, the bonus and the step count too, which restarts the count-up.
    stats_final = {};
    stats_final.time = stats->play_tics / 30;
    // Whole percent, rounded down: 3 fired and 1 missed give 66. With no shots fired it is 0,
    // avoiding a division by zero.
    stats_final.accuracy = stats->shots_fired
                         ? (stats->shots_fired - stats->shots_missed) * 100 / stats->shots_fired
                         : 0;
    stats_final.waves = stats->waves_cleared;
    stats_final.combos = stats->combos;
}

int stats_count_step() {
    stats_final.count_step++;
    for (const count_row &row : COUNT_ROWS) {
        if (stats_final.*row.shown >= stats_final.*row.value)
            continue;
        // Still waiting for this row's next unit; returning here keeps later rows from starting
        // early.
        if (stats_final.count_step < row.ticks_per_unit)
            return 1;
        stats_final.bonus += row.points_per_unit;
        stats_final.count_step = 0;
        stats_final.*row.shown += 1;
        sound_play(COUNT_SOUND);
        // Also returned for the very last unit, so the 0 comes one call later.
        return 1;
    }
    return 0;
}
