// Whole waves of the shipped level 0 played by the scripted pilot through the
// real game until they are cleared; the final score is checked against the
// game's own record of what scored.
#include "app/driver.h"
#include "core/options.h"
#include "core/settings.h"
#include "simulation/entities/foe.h"
#include "simulation/entities/ship.h"
#include "foe_support.h"
#include "simulation/game/in_game.h"
#include "simulation/game/levels.h"
#include "simulation/game/scoring.h"
#include "pilot.h"
#include "play_support.h"
#include "test_support.h"

using PilotWave = FoePlay;

namespace {

struct wave_case {
    int wave;
    uint32_t seed;
    int points[NUM_FOE_KINDS]; // each kind's value, 0 for kinds the wave lacks
};

} // namespace

TEST_F(PilotWave, APilotClearsWavesOfTheShippedFirstLevelAndTheScoreAddsUp) {
    const wave_case cases[] = {
        {0, 1u, {25, 0, 0, 0, 0, 0, 0, 0}},     // sitting ducks
        {1, 2u, {25, 35, 0, 0, 0, 0, 0, 0}},    // and jarheads
        {2, 3u, {25, 35, 110, 0, 0, 0, 0, 0}},  // and a brute
        {3, 4u, {25, 35, 110, 0, 0, 0, 0, 70}}, // and bombers
    };
    const std::string shipped = read_file(source_path("data/level-0.txt"));
    for (const wave_case &c : cases) {
        SCOPED_TRACE(::testing::Message() << "wave " << c.wave + 1);
        play(shipped, c.wave);
        options.general->god_mode = 0;
        const int foes = levels[0]->waves[c.wave]->foe_count;
        const int lives = gc.lives;
        pilot_start(c.seed, &PILOT_STANDARD_SKILL);
        int t = 0;
        for (; t < 1400 && inner_state.state != IS_WAVE_CLEARED; t++) {
            pilot_step();
            driver_pass(1);
        }
        pilot_stop();
        ASSERT_EQ(inner_state.state, IS_WAVE_CLEARED) << "after " << t << " ticks";
        EXPECT_EQ(gc.foes_left, 0);
        EXPECT_EQ(foes_active(), 0);
        EXPECT_EQ(gc.lives, lives) << "the pilot lost a ship";

        // Every foe scored once (a jarhead at its hit), combos closed their
        // chains, and the leftover time came last.
        int kills = 0, combos = 0, bonuses = 0;
        long total = 0;
        for (int i = 0; i < score_log_count(); i++) {
            const score_entry &e = *score_log_entry(i);
            total += e.added;
            switch (e.reason) {
            case SCORE_KILL: {
                kills++;
                bool known = false;
                for (int p : c.points)
                    known |= p != 0 && p == e.points;
                EXPECT_TRUE(known) << "a kill worth " << e.points;
                EXPECT_GE(e.multiplier, 1);
                EXPECT_LE(e.multiplier, gc.multiplier);
                EXPECT_EQ(e.added, e.points * e.multiplier);
                break;
            }
            case SCORE_COMBO:
                combos++;
                EXPECT_GE(e.points, 3) << "a combo needs three kills";
                EXPECT_EQ(e.added, e.points * 30);
                break;
            case SCORE_TIME_BONUS:
                bonuses++;
                EXPECT_EQ(i, score_log_count() - 1);
                EXPECT_EQ(e.points, gc.wave_timer);
                EXPECT_GT(e.points, 900);
                EXPECT_EQ(e.added, e.points * 5);
                break;
            }
        }
        EXPECT_EQ(kills, foes);
        EXPECT_EQ(combos, game_stats.combos);
        EXPECT_EQ(bonuses, gc.wave_timer > 900 ? 1 : 0);
        EXPECT_EQ(gc.score, total);
        EXPECT_GT(game_stats.shots_fired, 0);
        std::printf("wave %d: cleared in %d ticks, score %d, %d kills, %d combos, %d of %d shots "
                    "missed\n",
                    c.wave + 1, t, gc.score, kills, combos, game_stats.shots_missed,
                    game_stats.shots_fired);
        TearDown();
    }
}
