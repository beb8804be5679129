/*
 * Checks how kills, chains of kills and elapsed ticks turn into points, and how the end statistics
 * are worked out and counted up. The score tests start from in_play and compare with values read
 * beforehand, because the game state is global and outlives a test. The statistics tests need no
 * game: they pass a record to stats_finalize, which has to come before stats_count_step.
 */
#include "app/driver.h"
#include "simulation/entities/ship.h"
#include "simulation/game/in_game.h"
#include "simulation/game/in_game_text.h"
#include "simulation/game/scoring.h"
#include "game_flow_support.h"
#include "test_support.h"

#include <cstring>

namespace {

// A game in play with the chain and the counters at rest.
void in_play() {
    new_game();
    ASSERT_TRUE(run_until_state(IS_IN_GAME, 100));
    ship_lost(); // resets the multiplier and the chain
    gc.lives++;
    // With the field empty, a text found later by newest_text must come from the test itself.
    texts_clear();
}

// Returns the last used slot in array order, which is the newest while slots fill from the front,
// or null when none is used.
const in_game_text *newest_text() {
    const in_game_text *last = nullptr;
    for (const in_game_text &t : in_game_texts)
        if (t.used)
            last = &t;
    return last;
}


} // namespace

TEST(Scoring, KillScoresTimesTheMultiplierAndShowsThePoints) {
    in_play();
    gc.multiplier = 3;
    const int before = gc.score;
    score_kill({1.f, 2.f}, 100);
    EXPECT_EQ(gc.score, before + 300);
    const in_game_text *t = newest_text();
    ASSERT_NE(t, nullptr);
    EXPECT_STREQ(t->lines[0], "300");
    EXPECT_FLOAT_EQ(t->scale, 1.15f);
    EXPECT_EQ(t->lifetime, 15);
    EXPECT_FLOAT_EQ(t->x, 1.f);
    EXPECT_FLOAT_EQ(t->y, 2.f);
}

TEST(Scoring, KillsOutsidePlayScoreNothing) {
    in_play();
    inner_state.state = IS_WAVE_CLEARED;
    const int before = gc.score;
    score_kill({0, 0}, 100);
    EXPECT_EQ(gc.score, before);
    EXPECT_EQ(newest_text(), nullptr);
}

TEST(Scoring, Chains) {
    struct {
        std::initializer_list<int> kills;
        int until;
        int combos;
        int combo_points;
    } cases[] = {
        {{10, 12, 15, 18}, 21, 0, 0},  // still open at tic 21
        {{10, 12, 15, 18}, 22, 1, 120}, // ends at the test of tic 22
        {{10, 12}, 30, 0, 0},           // two kills give nothing
        {{10, 11, 12}, 30, 1, 90},
        {{10, 12, 17}, 30, 0, 0},       // the third kill opens a new chain
        {{10, 11, 12, 17, 18, 19}, 40, 2, 180},
    };
    for (const auto &c : cases) {
        in_play();
        const int combos = level_stats.combos;
        const int score = gc.score;
        kills_at(c.kills, c.until);
        EXPECT_EQ(level_stats.combos - combos, c.combos);
        // Kills count 10 each at multiplier 1 and are taken off, leaving the combo's 30 per kill:
        // four kills give 120, two chains of three give 180.
        EXPECT_EQ(gc.score - score - 10 * static_cast<int>(c.kills.size()), c.combo_points);
        if (c.combos) {
            EXPECT_EQ(gc.combo_display_tics, 60);
            EXPECT_EQ(gc.combo_display_count, static_cast<int>(c.kills.size()) / c.combos);
        }
    }
}

TEST(Scoring, MultiplierRisesEvery800TicksUpToFive) {
    in_play();
    for (int i = 0; i < 799; i++)
        scoring_tick();
    EXPECT_EQ(gc.multiplier, 1);
    scoring_tick();
    EXPECT_EQ(gc.multiplier, 2);
    EXPECT_EQ(gc.multiplier_tics, 0);
    // Three more periods take the multiplier from 2 to 5; the 2000 ticks after them show that it
    // stays there.
    for (int i = 0; i < 3 * 800; i++)
        scoring_tick();
    EXPECT_EQ(gc.multiplier, 5);
    for (int i = 0; i < 2000; i++)
        scoring_tick();
    EXPECT_EQ(gc.multiplier, 5);
    ship_lost();
    EXPECT_EQ(gc.multiplier, 1);
    EXPECT_EQ(gc.combo_display_tics, -1);
}

// Time is ticks / 30 rounded down (29 gives 0). Accuracy is the share of shots that hit: 2 missed
// of 7 gives 71, and no shots at all gives 0.
TEST(Scoring, FinalStatistics) {
    struct {
        stats_record stats;
        int time, accuracy;
    } cases[] = {
        {{3750, 3, 2, 7, 5}, 125, 71},
        {{29, 0, 0, 0, 0}, 0, 0},
        {{90, 0, 5, 5, 0}, 3, 0},
    };
    for (const auto &c : cases) {
        stats_finalize(&c.stats);
        EXPECT_EQ(stats_final.time, c.time);
        EXPECT_EQ(stats_final.accuracy, c.accuracy);
        EXPECT_EQ(stats_final.combos, c.stats.combos);
        EXPECT_EQ(stats_final.waves, c.stats.waves_cleared);
    }
}

TEST(Scoring, CountUpTakesItsTicksAndAddsItsPoints) {
    const stats_record stats = {125 * 30, 3, 1, 5, 5}; // accuracy 80
    stats_finalize(&stats);
    int ticks = 0;
    while (stats_count_step())
        ticks++;
    // Time takes one tick a second, accuracy two a point (80 gives 160), combos four each and
    // waves eight each.
    EXPECT_EQ(ticks, 125 + 160 + 12 + 40);
    EXPECT_EQ(stats_final.bonus, 625 + 2400 + 150 + 2500);
    EXPECT_EQ(stats_final.shown_time, 125);
    EXPECT_EQ(stats_final.shown_accuracy, 80);
    EXPECT_EQ(stats_final.shown_combos, 3);
    EXPECT_EQ(stats_final.shown_waves, 5);
    EXPECT_EQ(stats_count_step(), 0);
}

TEST(Scoring, CountUpOfNothingEndsAtOnce) {
    const stats_record stats = {};
    stats_finalize(&stats);
    EXPECT_EQ(stats_count_step(), 0);
    EXPECT_EQ(stats_final.bonus, 0);
}
