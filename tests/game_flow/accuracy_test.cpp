// Accuracy through whole games: a level of one wave of two sitting ducks on
// the line to the right of the ship, fired at until the level is cleared and
// its statistics are taken. A shot, homing missile or laser beam counts as
// missed only if it hit nothing in its life, and every one of them counts as
// fired, so a game where every shot hits scores 100 %.
#include "simulation/entities/foe.h"
#include "simulation/entities/laser.h"
#include "simulation/entities/missile.h"
#include "simulation/entities/ship.h"
#include "foe_support.h"
#include "simulation/game/in_game.h"
#include "simulation/game/scoring.h"
#include "game_flow_support.h"
#include "play_support.h"

#include <functional>

namespace {

using Accuracy = FoePlay;

// Both ducks come early in the wave (its one event).
const std::string TWO_DUCKS =
    one_wave(10, "circle { foe-type 0 foe-count 2 time 1 radius 1 center 3 0 }");

const vec2 SHIP = {0.f, 0.f};
const vec2 RIGHT = {1.f, 0.f};
const vec2 LEFT = {-1.f, 0.f};

void power_shot(vec2 dir) {
    ship.powerup_ticks[POWERUP_POWER_SHOTS] = 100;
    missile_fire(&SHIP, &dir);
    ship.powerup_ticks[POWERUP_POWER_SHOTS] = 0;
}

void standard_shot(vec2 dir) {
    missile_fire(&SHIP, &dir);
}

} // namespace

TEST_F(Accuracy, AGameWhereEveryShotHitsScoresAHundredPercent) {
    struct {
        const char *name;
        std::function<void()> fire; // at the two ducks, standing still at x 2.5 and 4.5
        int fired, missed, accuracy;
    } cases[] = {
        // It kills both on its way and then meets the wall.
        {"a power shot", [] { power_shot(RIGHT); }, 1, 0, 100},
        // It flies on through both and, with no foe left, into the wall.
        {"a homing missile", [] { ASSERT_EQ(homing_missile_launch(&SHIP, &RIGHT), 1); }, 1, 0, 100},
        // It cuts both; the cleared wave takes it away before its time is up.
        {"a laser beam", [] { ASSERT_EQ(laser_fire(&SHIP, &RIGHT), 1); }, 1, 0, 100},
        // The first dies in the first duck; the second, fired after it,
        // passes where the first duck was and dies in the second.
        {"two standard shots",
         [] {
             standard_shot(RIGHT);
             ticks(8);
             standard_shot(RIGHT);
         },
         2, 0, 100},
        // A shot that meets only the wall is still a miss.
        {"a power shot and one the other way",
         [] {
             power_shot(RIGHT);
             standard_shot(LEFT);
         },
         2, 1, 50},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        play(TWO_DUCKS);
        for (int t = 0; t < 40 && foes_active() < 2; t++)
            ticks(1);
        ASSERT_EQ(foes_active(), 2);
        const float xs[] = {2.5f, 4.5f};
        for (int i = 0, placed = 0; i < MAX_FOES; i++) {
            foe *f = foe_slot(i);
            if (!f->common.active)
                continue;
            f->common.pos = {xs[placed++], 0.f};
            f->common.vel = {0.f, 0.f};
        }
        c.fire();
        ASSERT_TRUE(run_until_state(IS_LEVEL_CLEARED_TALLY, 400));
        EXPECT_EQ(level_stats.shots_fired, c.fired);
        EXPECT_EQ(level_stats.shots_missed, c.missed);
        EXPECT_EQ(game_stats.shots_fired, c.fired);
        EXPECT_EQ(stats_final.accuracy, c.accuracy);
    }
}
