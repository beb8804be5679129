// Laser beams in the real game: the pool, flight, bouncing and its limit, expiry.
#include "simulation/entities/arena.h"
#include "simulation/entities/laser.h"
#include "simulation/game/in_game.h"
#include "simulation/game/levels.h"
#include "simulation/game/scoring.h"
#include "play_support.h"

TEST_F(InPlay, FiveBeamsFillThePool) {
    const vec2 from = {0.f, 0.f};
    const vec2 dir = {2.f, -1.f};
    for (int i = 0; i < 5; i++)
        EXPECT_EQ(laser_fire(&from, &dir), 1) << i;
    EXPECT_EQ(laser_fire(&from, &dir), 0);
    const laser_beam *b = laser_slot(4);
    EXPECT_TRUE(near(b->vel, {0.35777088f, -0.17888544f}, 1e-6f)); // 0.4 units a tick
    EXPECT_EQ(b->num_points, 1);
    EXPECT_EQ(b->ttl, 100);
}

TEST_F(InPlay, ABeamBouncesOffTheWallItRunsInto) {
    struct {
        const char *name;
        vec2 from, dir;
        int bounce_tick;
        vec2 bounce_point, head, vel;
    } cases[] = {
        // 1 unit from the right wall: 6.4, 6.8, then 7.2 would be beyond it.
        {"straight at a wall 1 unit away",
         {6.f, 1.f},
         {1.f, 0.f},
         3,
         {7.f, 1.f},
         {6.4f, 1.f},
         {-0.4f, 0.f}},
        {"at an angle", {6.f, 1.f}, {4.f, 3.f}, 4, {7.12f, 1.84f}, {6.64f, 1.96f}, {-0.32f, 0.24f}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        laser_reset();
        ASSERT_EQ(laser_fire(&c.from, &c.dir), 1);
        const laser_beam *b = laser_slot(0);
        ticks(c.bounce_tick - 1);
        EXPECT_EQ(b->num_points, 1);
        ticks(1);
        ASSERT_EQ(b->num_points, 2);
        EXPECT_TRUE(near(b->points[0], c.from, 0.f));
        EXPECT_TRUE(near(b->points[1], c.bounce_point, 1e-4f)); // the middle of the step
        EXPECT_TRUE(near(b->head, c.head, 1e-4f));
        EXPECT_TRUE(near(b->vel, c.vel, 1e-5f));
    }
}

TEST_F(InPlay, ABeamLivesAHundredTicks) {
    const vec2 from = {0.f, 0.f};
    const vec2 dir = {1.f, 3.f};
    ASSERT_EQ(laser_fire(&from, &dir), 1);
    ticks(99);
    EXPECT_TRUE(laser_slot(0)->active);
    EXPECT_EQ(laser_slot(0)->ttl, 1);
    ticks(1);
    EXPECT_FALSE(laser_slot(0)->active);
    EXPECT_EQ(laser_fire(&from, &dir), 1);
}

// In the empty arena a beam cuts nothing: it counts as fired when it starts
// and as missed when it ends, by its time or by its last bounce.
TEST_F(InPlay, ABeamCountsAsFiredAndOneThatCutsNothingAsMissedWhenItEnds) {
    const vec2 from = {0.f, 0.f};
    const vec2 dir = {1.f, 3.f};
    ASSERT_EQ(laser_fire(&from, &dir), 1);
    EXPECT_EQ(game_stats.shots_fired, 1);
    EXPECT_EQ(level_stats.shots_fired, 1);
    ticks(99);
    EXPECT_EQ(game_stats.shots_missed, 0);
    ticks(1);
    EXPECT_FALSE(laser_slot(0)->active);
    EXPECT_EQ(game_stats.shots_missed, 1);
    EXPECT_EQ(level_stats.shots_missed, 1);
}

TEST_F(InPlay, AThirtiethBounceEndsTheBeam) {
    // A small box makes the beam bounce about every other tick.
    arena box{};
    box.num_verts = 4;
    box.verts[0] = {-1.f, -1.f};
    box.verts[1] = {1.f, -1.f};
    box.verts[2] = {1.f, 1.f};
    box.verts[3] = {-1.f, 1.f};
    arena *saved = current_arena;
    current_arena = &box;
    const vec2 from = {0.f, 0.f};
    const vec2 dir = {1.f, 0.37f};
    ASSERT_EQ(laser_fire(&from, &dir), 1);
    const laser_beam *b = laser_slot(0);
    int tick = 0;
    while (b->num_points < 30) {
        ticks(1);
        ASSERT_LT(++tick, 95);
    }
    // It keeps flying with all its points until its head meets a wall again.
    vec2 n;
    for (;;) {
        const vec2 next = {b->head.x + b->vel.x, b->head.y + b->vel.y};
        const bool bounce = arena_collide(&next, 0.f, &n);
        ticks(1);
        ++tick;
        if (bounce) {
            EXPECT_FALSE(b->active);
            break;
        }
        ASSERT_TRUE(b->active);
        EXPECT_EQ(b->num_points, 30);
    }
    EXPECT_LT(tick, 100) << "ended by its bounces, not by its time";
    current_arena = saved;
}
