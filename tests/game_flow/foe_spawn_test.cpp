// Foes entering the arena through the real game: the wave's limit, several
// groups at once, the rules that make a candidate wait, which foe carries
// the group's power-up, and the spawn itself.
#include "simulation/entities/foe.h"
#include "simulation/entities/powerup.h"
#include "simulation/entities/ship.h"
#include "simulation/fx/explosion.h"
#include "foe_support.h"
#include "simulation/game/in_game.h"
#include "play_support.h"

#include <cmath>

using FoeSpawn = FoePlay;

TEST_F(FoeSpawn, NoMoreFoesAliveThanTheWaveAllowsAndANewOneTheTickAfterADeath) {
    play(one_wave(3, "circle { foe-type 0 foe-count 10 time 1 radius 4.5 }"));
    const spawn_group *g = spawn_group_slot(0);
    int most = 0;
    for (int t = 0; t < 40; t++) {
        ticks(1);
        most = std::max(most, foes_active());
        ASSERT_LE(foes_active(), 3) << "tick " << t;
    }
    EXPECT_EQ(most, 3);
    EXPECT_EQ(g->foe_count, 7);
    EXPECT_EQ(gc.foes_left, 10);

    // A kill frees a place; the group fills it on the next tick.
    foe *victim = nullptr;
    for (int i = 0; i < MAX_FOES && !victim; i++)
        if (foe_slot(i)->common.active)
            victim = foe_slot(i);
    ASSERT_NE(victim, nullptr);
    ASSERT_EQ(shoot_at(victim->common.pos), 1);
    EXPECT_EQ(foes_active(), 2);
    EXPECT_EQ(gc.foes_left, 9);
    ticks(1);
    EXPECT_EQ(foes_active(), 3);
    EXPECT_EQ(g->foe_count, 6);
}

TEST_F(FoeSpawn, GroupsDueTogetherReleaseOneFoeEachPerTickInTableOrder) {
    play(one_wave(20, "circle { foe-type 0 foe-count 3 time 1 radius 2 center -4.5 0 },"
                      "circle { foe-type 5 foe-count 3 time 1 radius 2 center 4.5 0 }"));
    // The events turn into groups at play tick 1; foes come from the next tick on.
    ticks(1);
    EXPECT_EQ(foes_active(), 0);
    EXPECT_EQ(spawn_group_slot(0)->foe_count, 3);
    EXPECT_EQ(spawn_group_slot(1)->foe_count, 3);
    ticks(1);
    ASSERT_EQ(foes_active(), 2);
    EXPECT_EQ(foe_slot(0)->common.type, FOE_SITTING_DUCK);
    EXPECT_EQ(foe_slot(1)->common.type, FOE_FAST_DUCK);
    // From then on each group adds at most one a tick (a candidate too near
    // one of its own waits), the earlier group's into the lower slot.
    int left[2] = {2, 2};
    for (int t = 0; t < 30 && (left[0] > 0 || left[1] > 0); t++) {
        const int before = foes_active();
        ticks(1);
        const int came[2] = {left[0] - spawn_group_slot(0)->foe_count,
                             left[1] - spawn_group_slot(1)->foe_count};
        for (int g = 0; g < 2; g++) {
            EXPECT_GE(came[g], 0);
            EXPECT_LE(came[g], 1) << "group " << g << " at tick " << t;
            left[g] -= came[g];
        }
        ASSERT_EQ(foes_active(), before + came[0] + came[1]);
        if (came[0] == 1 && came[1] == 1) {
            EXPECT_EQ(foe_slot(before)->common.type, FOE_SITTING_DUCK);
            EXPECT_EQ(foe_slot(before + 1)->common.type, FOE_FAST_DUCK);
        }
    }
    EXPECT_EQ(left[0], 0);
    EXPECT_EQ(left[1], 0);
    EXPECT_EQ(count_foes(FOE_SITTING_DUCK), 3);
    EXPECT_EQ(count_foes(FOE_FAST_DUCK), 3);
}

TEST_F(FoeSpawn, ACircleOfRadiusZeroWaitsWhileTheShipStandsWithinTwoUnitsAndARadius) {
    // A sitting duck's radius is 0.4: the ship blocks the centre within 2.4.
    struct {
        vec2 ship_at;
        bool spawns;
    } cases[] = {
        {{0.f, 0.f}, false},      {{1.44f, 1.91f}, false}, // 2.3920 away
        {{-1.2f, -2.07f}, false},                          // 2.3927
        {{1.45f, 1.94f}, true},                            // 2.4220
        {{-2.5f, 0.f}, true},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(::testing::Message()
                     << "ship at (" << c.ship_at.x << ", " << c.ship_at.y << ")");
        play(one_wave(5, "circle { foe-type 0 foe-count 1 time 1 radius 0 center 0 0 }"));
        ship.pos = c.ship_at;
        ticks(30);
        EXPECT_EQ(foes_active(), c.spawns ? 1 : 0);
        EXPECT_EQ(spawn_group_slot(0)->foe_count, c.spawns ? 0 : 1);
        if (c.spawns) {
            // Placed on play tick 2, the first it could be: it has moved 28 times since.
            EXPECT_EQ(foe_slot(0)->common.age, 28);
        } else {
            // The ship moves away: the duck comes on the next tick, at the centre.
            ship.pos = {3.f, -2.f};
            ticks(1);
            ASSERT_EQ(foes_active(), 1);
            EXPECT_EQ(foe_slot(0)->common.age, 0);
        }
        TearDown();
    }
}

TEST_F(FoeSpawn, OnlyTheLastFoeOfAGroupCarriesItsPowerup) {
    play(one_wave(10, "circle { foe-type 0 foe-count 3 time 1 radius 3.5 powerup-type 4 }"));
    // One a tick, unless a candidate falls too near one already there.
    for (int t = 0; t < 30 && foes_active() < 3; t++)
        ticks(1);
    ASSERT_EQ(foes_active(), 3);
    EXPECT_EQ(foe_slot(0)->common.powerup, -1);
    EXPECT_EQ(foe_slot(1)->common.powerup, -1);
    EXPECT_EQ(foe_slot(2)->common.powerup, 4);

    // The first two leave nothing behind; the last drops its shield where it dies.
    for (int i = 0; i < 2; i++) {
        ASSERT_EQ(shoot_at(foe_slot(i)->common.pos), 1);
        EXPECT_EQ(active_powerups(), 0);
    }
    const vec2 at = foe_slot(2)->common.pos;
    ASSERT_EQ(shoot_at(at), 1);
    ASSERT_EQ(active_powerups(), 1);
    EXPECT_EQ(powerup_slot(0)->kind, 4);
    EXPECT_TRUE(near(powerup_slot(0)->pos, at, 0.f));
}

TEST_F(FoeSpawn, TheLastJarheadDropsItsPowerupAlsoWhenItBurstsOnItsOwnTimer) {
    play(one_wave(10,
                  "cluster { foe-type 1 foe-count 1 time 1 radius 0 center 3 2 powerup-type 7 }"));
    ticks(2);
    foe *f = foe_slot(0);
    ASSERT_TRUE(f->common.active);
    ASSERT_EQ(f->common.powerup, 7);
    // Shot once it spins out (two chances in three; a sure death otherwise,
    // which drops the power-up as well).
    ASSERT_EQ(shoot_at(f->common.pos), 1);
    if (f->common.active) {
        ASSERT_EQ(f->kind.jarhead.hit_state, 1); // hit and spinning
        ticks(29);
        EXPECT_TRUE(f->common.active);
        EXPECT_EQ(active_powerups(), 0);
        const vec2 last = f->common.pos;
        ticks(1);
        EXPECT_FALSE(f->common.active);
        ASSERT_EQ(active_powerups(), 1);
        EXPECT_TRUE(near(powerup_slot(0)->pos, last, 0.06f)); // it drifted off for a tick
    } else {
        EXPECT_EQ(active_powerups(), 1);
    }
    EXPECT_EQ(powerup_slot(0)->kind, 7);
    EXPECT_EQ(gc.foes_left, 0);
}

TEST_F(FoeSpawn, CandidatesInsideAWallOrOnAnotherFoeWait) {
    struct {
        const char *name;
        const char *events;
        int after_10_ticks;
    } cases[] = {
        // Centre 0.3 from the right wall: a duck of radius 0.4 would touch it.
        {"inside a wall", "circle { foe-type 0 foe-count 2 time 1 radius 0 center 6.7 3 }", 0},
        // Two at one point: the second waits while the first is near.
        {"on another foe", "circle { foe-type 2 foe-count 2 time 1 radius 0 center 3 3 }", 1},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        play(one_wave(10, c.events));
        ticks(10);
        EXPECT_EQ(foes_active(), c.after_10_ticks);
        TearDown();
    }
}

TEST_F(FoeSpawn, AWallGroupPlacesFoesOneAndAHalfRadiiInsideTheWall) {
    // Wall 1 runs from (7, -6) to (7, 6).
    play(one_wave(10, "wall { foe-type 2 foe-count 4 time 1 wall 1 }"));
    int seen = 0;
    for (int t = 0; t < 60 && seen < 4; t++) {
        ticks(1);
        for (int i = 0; i < MAX_FOES; i++) {
            const foe_common &c = foe_slot(i)->common;
            if (!c.active || c.age != 0)
                continue;
            seen++;
            // A brute's radius is 0.8: 1.2 in from the wall at x = 7, somewhere along it.
            EXPECT_NEAR(c.pos.x, 5.8f, 1e-5f);
            EXPECT_GE(c.pos.y, -6.f);
            EXPECT_LE(c.pos.y, 6.f);
        }
    }
    EXPECT_EQ(seen, 4);
}

TEST_F(FoeSpawn, ANewFoeDriftsFromAFlareAndRisesFromCyan) {
    play(one_wave(10, "cluster { foe-type 0 foe-count 1 time 1 radius 0 center -3 2 }"));
    ticks(1);
    ASSERT_EQ(foes_active(), 0);
    const int before = explosions_active();
    ticks(1);
    ASSERT_EQ(foes_active(), 1);
    const foe_common &c = foe_slot(0)->common;
    EXPECT_TRUE(near(c.pos, {-3.f, 2.f}, 0.f));
    EXPECT_EQ(c.age, 0);
    EXPECT_EQ(c.angle, 0.f);
    const float speed = std::hypot(c.vel.x, c.vel.y);
    EXPECT_GE(speed, 0.05f - 1e-6f);
    EXPECT_LE(speed, 0.1f + 1e-6f);
    EXPECT_GE(c.spin, 0.f);
    EXPECT_LE(c.spin, 5.f);
    EXPECT_NEAR(std::sqrt(c.axis[0] * c.axis[0] + c.axis[1] * c.axis[1] + c.axis[2] * c.axis[2]),
                1.f, 1e-5f);
    // The flare: kind 1, three radii across, 20 ticks.
    ASSERT_EQ(explosions_active(), before + 1);
    const explosion *flare = nullptr;
    for (int i = 0; i < MAX_EXPLOSIONS; i++)
        if (explosion_slot(i)->active && explosion_slot(i)->type == EXPLOSION_FLARE)
            flare = explosion_slot(i);
    ASSERT_NE(flare, nullptr);
    EXPECT_TRUE(near(flare->pos, {-3.f, 2.f}, 0.f));
    EXPECT_NEAR(flare->size, 1.2f, 1e-6f);
    EXPECT_EQ(flare->lifetime, 20);

    // It moves by its drift from the next tick on.
    const vec2 from = c.pos, vel = c.vel;
    ticks(1);
    EXPECT_TRUE(near(c.pos, {from.x + vel.x, from.y + vel.y}, 1e-6f));
    EXPECT_EQ(c.age, 1);
}
