// The ship's weapons against real foes: homing missiles choosing and
// changing targets, laser beams cutting through foes, the camera coming down
// as a foe nears the ship, and the foe section of the state dump.
#include "simulation/entities/foe.h"
#include "simulation/entities/laser.h"
#include "simulation/entities/missile.h"
#include "simulation/entities/ship.h"
#include "foe_support.h"
#include "simulation/game/in_game.h"
#include "play_support.h"
#include "test_support.h"

#include <cmath>
#include <cstdio>
#include <cstring>
#include <set>
#include <vector>

namespace {

const std::string QUIET = one_wave(50, "circle { foe-type 0 foe-count 1 time 5000 radius 1 }");

std::vector<uint8_t> foe_section() {
    return written_bytes(foes_dump);
}

} // namespace

using FoeWeapons = FoePlay;

TEST_F(FoeWeapons, AHomingMissileChoosesARandomFoeAndAnotherWhenItsTargetDies) {
    play(QUIET);
    // Four brutes, held in their corners so nothing else changes.
    const vec2 corners[] = {{-5.f, -4.f}, {5.f, -4.f}, {5.f, 4.f}, {-5.f, 4.f}};
    foe *brutes[4];
    for (int i = 0; i < 4; i++)
        brutes[i] = place(FOE_BRUTE, corners[i]);
    auto hold = [&] {
        for (int i = 0; i < 4; i++)
            if (brutes[i]->common.active) {
                brutes[i]->common.pos = corners[i];
                brutes[i]->common.vel = {0.f, 0.f};
            }
    };
    // Eight missiles launched one after another pick their targets by chance.
    std::set<const foe *> chosen;
    const vec2 from = {0.f, 0.f};
    for (int i = 0; i < 8; i++) {
        const vec2 dir = {std::cos(0.7f * i), std::sin(0.7f * i)};
        ASSERT_EQ(homing_missile_launch(&from, &dir), 1);
        hold();
        ticks(1);
        const missile *m = missile_slot(i);
        ASSERT_NE(m->target, nullptr);
        EXPECT_TRUE(m->target->common.active);
        EXPECT_EQ(m->target->common.type, FOE_BRUTE);
        chosen.insert(m->target);
    }
    EXPECT_GE(chosen.size(), 2u) << "eight choices all fell on one brute";

    // The first missile's target dies: on its next steering tick it takes another.
    const missile *m = missile_slot(0);
    foe *target = m->target;
    ASSERT_NE(target, nullptr);
    while (target->common.active)
        shoot_at(target->common.pos);
    hold();
    ticks(1);
    if (m->active && !m->dying) {
        ASSERT_NE(m->target, nullptr);
        EXPECT_TRUE(m->target->common.active);
        EXPECT_NE(m->target, target);
    }
}

TEST_F(FoeWeapons, AHomingMissileTurnsTowardsItsTargetByAtMostPoint18RadiansATick) {
    // Flying at 0.32 units a tick, a missile turns by 1.6 x its speed x the
    // sine of its angle off the target, and by no more than 0.18 rad a tick.
    struct steering_case {
        const char *what;
        vec2 target;
        float turn; // radians, counter-clockwise, in the first tick
        float tolerance;
    };
    const float off = std::atan2(1.0135f, 5.f - 0.32f); // after its first step
    const steering_case cases[] = {
        {"target square to the left: the full 0.18", {0.f, 5.f}, 0.18f, 1e-5f},
        {"target to the right: 0.18 the other way", {0.f, -5.f}, -0.18f, 1e-5f},
        {"target a little to the left: less than the limit",
         {5.f, 1.0135f},
         1.6f * 0.32f * std::sin(off),
         0.004f},
    };
    for (const steering_case &c : cases) {
        SCOPED_TRACE(c.what);
        play(QUIET);
        foe *brute = place(FOE_BRUTE, c.target);
        ASSERT_NE(brute, nullptr);
        brute->common.vel = {0.f, 0.f};
        const vec2 from = {0.f, 0.f};
        const vec2 right = {1.f, 0.f};
        ASSERT_EQ(homing_missile_launch(&from, &right), 1);
        ticks(1);
        const missile *m = missile_slot(0);
        ASSERT_TRUE(m->active);
        ASSERT_EQ(m->target, brute);
        EXPECT_NEAR(std::atan2(m->vel.y, m->vel.x), c.turn, c.tolerance);
        EXPECT_NEAR(std::hypot(m->vel.x, m->vel.y), 0.32f, 1e-5f);
    }
}

TEST_F(FoeWeapons, ALaserBeamCutsThroughARowOfFoes) {
    play(QUIET);
    // Five sitting ducks in a row across the beam's path, and a brute behind them.
    foe *ducks[5];
    for (int i = 0; i < 5; i++)
        ducks[i] = place(FOE_SITTING_DUCK, {-1.5f + 0.9f * i, 3.f + 0.07f * i});
    foe *brute = place(FOE_BRUTE, {4.f, 3.f});
    const vec2 from = {-5.5f, 3.f};
    const vec2 right = {1.f, 0.f};
    ASSERT_EQ(laser_fire(&from, &right), 1);
    int least_brute = 10;
    for (int t = 0; t < 40; t++) {
        for (foe *d : ducks)
            d->common.vel = {0.f, 0.f};
        brute->common.pos = {4.f, 3.f};
        brute->common.vel = {0.f, 0.f};
        const int before = brute->common.active ? brute->kind.brute.hit_points : 0;
        ticks(1);
        if (brute->common.active) {
            least_brute = std::min(least_brute, brute->kind.brute.hit_points);
            // Several samples of the body at once take several hit points in one tick.
            EXPECT_LE(before - brute->kind.brute.hit_points, 5 * 2);
        }
    }
    for (int i = 0; i < 5; i++)
        EXPECT_FALSE(ducks[i]->common.active) << "duck " << i;
    EXPECT_TRUE(!brute->common.active || least_brute < 10) << "the beam missed the brute";
    EXPECT_TRUE(laser_slot(0)->active) << "the beam flies on through foes";
}

TEST_F(FoeWeapons, ABeamOverlappingABruteAtSeveralSamplesTakesSeveralHitPointsInOneTick) {
    play(QUIET);
    foe *brute = place(FOE_BRUTE, {2.4f, 2.f});
    // After one tick the body is the 0.4 the head has flown since launch,
    // sampled every 0.1 before the brute moves.
    const vec2 from = {1.85f, 2.f};
    const vec2 right = {1.f, 0.f};
    ASSERT_EQ(laser_fire(&from, &right), 1);
    ticks(1);
    // Samples at 2.25, 2.15, 2.05, 1.95 and 1.85: the first three are within
    // 0.4 of the brute's centre.
    EXPECT_EQ(brute->kind.brute.hit_points, 10 - 3);
}

TEST_F(FoeWeapons, ALaserBodyReachesFourUnitsBehindItsHead) {
    // Fired along +x from (-6, 0), the head is at 0 after 15 ticks and the
    // body runs 4 units back from it, hit-tested at -4, -3, -2, -1 and 0; a
    // brute is hit by a sample within 0.4 of its centre. It is placed just
    // before that tick, and the beam moves and hits before the foes move.
    struct {
        const char *what;
        float x; // of the brute's centre, on the beam's line
        int hits;
    } cases[] = {
        {"4.39 behind the head: the tail's sample reaches it", -4.39f, 1},
        {"4.41 behind: just out of reach", -4.41f, 0},
        {"5 behind: far out of reach", -5.f, 0},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        play(QUIET);
        const vec2 from = {-6.f, 0.f};
        const vec2 right = {1.f, 0.f};
        ASSERT_EQ(laser_fire(&from, &right), 1);
        ticks(14);
        foe *brute = place(FOE_BRUTE, {c.x, 0.f});
        brute->common.vel = {0.f, 0.f};
        ticks(1);
        ASSERT_NEAR(laser_slot(0)->head.x, 0.f, 1e-4f);
        EXPECT_EQ(brute->kind.brute.hit_points, 10 - c.hits);
    }
}

TEST_F(FoeWeapons, TheCameraComesDownAsAFoeNearsTheShip) {
    play(QUIET);
    struct {
        float distance;
        float z;
    } cases[] = {{6.f, -12.37f}, {2.f, -10.5145f}, {0.5f, -9.122875f}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.distance);
        foes_reset();
        // A brute held at the distance, in a general direction.
        foe *brute = place(FOE_BRUTE, {0.6f * c.distance, 0.8f * c.distance});
        for (int t = 0; t < 200; t++) {
            brute->common.pos = {0.6f * c.distance, 0.8f * c.distance};
            brute->common.vel = {0.f, 0.f};
            ticks(1);
        }
        EXPECT_NEAR(gc.cam_z, c.z, 1e-3f);
    }
}

TEST_F(FoeWeapons, TheFoeSectionWritesWholeRecordsAndRestoresThem) {
    play(QUIET);
    place(FOE_BRUTE, {3.f, -2.f});
    place(FOE_NINJA, {-3.f, 2.f});
    place(FOE_BOMBER, {1.f, 4.f});
    ticks(5);
    shoot_at(foe_slot(0)->common.pos); // a brute with a hit taken
    const std::vector<uint8_t> bytes = foe_section();
    ASSERT_EQ(bytes.size(), 4u + 3u * 252u);
    EXPECT_EQ(bytes[0], 3);
    // Record 1 (the ninja): active, age, type, then x as a little-endian float.
    const uint8_t *ninja = bytes.data() + 4 + 252;
    EXPECT_EQ(ninja[0], 1);
    EXPECT_EQ(ninja[4], 5);
    EXPECT_EQ(ninja[8], FOE_NINJA);
    uint8_t x[4];
    std::memcpy(x, &foe_slot(1)->common.pos.x, 4);
    EXPECT_EQ(std::memcmp(ninja + 12, x, 4), 0);
    // The brute's hit points: word 13 of its record.
    EXPECT_EQ(bytes[4 + 13 * 4], 9);
    // The ninja's hit points: word 62, the last.
    EXPECT_EQ(ninja[62 * 4], 10);

    foe saved[3];
    for (int i = 0; i < 3; i++)
        saved[i] = *foe_slot(i);
    ticks(10);
    place(FOE_SITTING_DUCK, {0.f, -4.f});
    EXPECT_EQ(foes_restore(bytes.data()), 4 + 3 * 252);
    EXPECT_EQ(foes_active(), 3);
    for (int i = 0; i < 3; i++)
        EXPECT_EQ(std::memcmp(foe_slot(i), &saved[i], sizeof(foe)), 0) << "slot " << i;
    EXPECT_FALSE(foe_slot(3)->common.active);
    EXPECT_EQ(foe_section(), bytes);
}

TEST_F(FoeWeapons, AFullFoeSectionRestoresAndABrokenOneStopsTheGame) {
    play(QUIET);
    for (int i = 0; i < MAX_FOES; i++)
        place(i % NUM_FOE_KINDS, {-6.f + 0.24f * i, (i % 5) - 2.f});
    ASSERT_EQ(foes_active(), 50);
    std::vector<uint8_t> bytes = foe_section();
    ASSERT_EQ(bytes.size(), 4u + 50u * 252u);
    EXPECT_EQ(foes_restore(bytes.data()), 4 + 50 * 252);
    EXPECT_EQ(foe_section(), bytes);

    bytes[0] = 51;
    EXPECT_EQ(fatal_message_of([&] { foes_restore(bytes.data()); }),
              "count >= 0 && count <= MAX_FOES");
    bytes[0] = 1;
    bytes[4 + 8] = 8; // no such kind
    EXPECT_EQ(fatal_message_of([&] { foes_restore(bytes.data()); }),
              "f.common.type >= 0 && f.common.type < NUM_FOE_KINDS");
}
