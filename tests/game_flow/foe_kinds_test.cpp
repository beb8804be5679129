// The kinds' behaviours in the real game: movement and repulsion, the hits
// each kind takes and what they give, jarheads' bursts, brutes' ten hits,
// ninjas' spins and dashes, evolved ducks' trails and bombers' cadence.
#include "core/options.h"
#include "audio/audio.h"
#include "simulation/entities/bomb.h"
#include "simulation/entities/foe.h"
#include "simulation/entities/missile.h"
#include "core/settings.h"
#include "simulation/entities/ship.h"
#include "foe_support.h"
#include "simulation/fx/explosion.h"
#include "simulation/game/in_game.h"
#include "simulation/game/scoring.h"
#include "simulation/fx/particle.h"
#include "play_support.h"

#include <cmath>

namespace {

// A wave whose only event never comes: the test places its own foes.
const std::string QUIET = one_wave(50, "circle { foe-type 0 foe-count 1 time 5000 radius 1 }");

float distance(vec2 a, vec2 b) {
    return std::hypot(a.x - b.x, a.y - b.y);
}

} // namespace

using FoeKinds = FoePlay;

TEST_F(FoeKinds, OverlappingFoesPushEachOtherApartByDOverDSquaredPlusOne) {
    struct {
        const char *name;
        vec2 offset;    // of the second foe from the first
        vec2 first_vel; // after one tick
    } cases[] = {
        // |d| = 0.05: a push of 0.05 / 1.0025, below the ducks' speed limit.
        {"a twentieth apart", {0.03f, 0.04f}, {-0.029925187f, -0.039900249f}},
        {"the other way round", {-0.04f, 0.03f}, {0.039900249f, -0.029925187f}},
        // 0.41 apart: beyond one radius, no push.
        {"just beyond a radius", {0.246f, -0.328f}, {0.f, 0.f}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        play(QUIET);
        const vec2 a_at = {-2.f, 2.5f};
        foe *a = place(FOE_SITTING_DUCK, a_at);
        foe *b = place(FOE_SITTING_DUCK, {a_at.x + c.offset.x, a_at.y + c.offset.y});
        a->common.vel = b->common.vel = {0.f, 0.f};
        ticks(1);
        EXPECT_TRUE(near(a->common.vel, c.first_vel, 1e-7f));
        // The second, moved after the first, feels the same push the other way.
        EXPECT_TRUE(near(b->common.vel, {-c.first_vel.x, -c.first_vel.y}, 1e-7f));
        TearDown();
    }
}

TEST_F(FoeKinds, APushCountsAsABounceAndCostsAnEvolvedDuckItsTrail) {
    play(QUIET);
    foe *duck = place(FOE_EVOLVED_DUCK, {-3.f, 3.f});
    ticks(5);
    EXPECT_EQ(duck->kind.hunter.trail_count, 6);
    const vec2 at = duck->common.pos;
    foe *other = place(FOE_SITTING_DUCK, {at.x + 0.1f, at.y - 0.2f});
    other->common.vel = {0.f, 0.f};
    ticks(1);
    EXPECT_EQ(duck->kind.hunter.trail_count, 0);
}

TEST_F(FoeKinds, AShotInsideTwoFoesHitsTheOneInTheLowerSlot) {
    play(QUIET);
    foe *first = place(FOE_SITTING_DUCK, {2.f, 1.f}); // slot 0
    foe *second = place(FOE_FAST_DUCK, {1.7f, 1.2f}); // slot 1, nearer the shot
    ASSERT_EQ(slot_of(first), 0);
    ASSERT_EQ(slot_of(second), 1);
    const int score = gc.score;
    ASSERT_EQ(shoot_at({1.8f, 1.1f}), 1);
    EXPECT_FALSE(first->common.active);
    EXPECT_TRUE(second->common.active);
    EXPECT_EQ(gc.score, score + 25); // a sitting duck's points at multiplier 1
    // A point inside the second alone hits it.
    ASSERT_EQ(shoot_at({1.5f, 1.3f}), 1);
    EXPECT_FALSE(second->common.active);
    EXPECT_EQ(gc.score, score + 25 + 30);
    EXPECT_EQ(shoot_at({1.5f, 1.3f}), 0);
}

TEST_F(FoeKinds, AStandardShotDiesInTheFoeItKillsAndIsNotCountedAsMissed) {
    play(QUIET);
    foe *duck = place(FOE_SITTING_DUCK, {0.f, 3.f});
    duck->common.vel = {0.f, 0.f};
    ship.pos = {0.f, 0.f};
    const vec2 from = {0.f, 0.5f};
    const vec2 up = {0.f, 1.f};
    missile_fire(&from, &up);
    const int missed = game_stats.shots_missed;
    reset_sounds();
    for (int t = 0; t < 30 && duck->common.active; t++)
        ticks(1);
    EXPECT_FALSE(duck->common.active);
    EXPECT_EQ(active_shots(), 0);
    EXPECT_EQ(game_stats.shots_missed, missed);
    EXPECT_EQ(game_stats.shots_fired, 1);
    EXPECT_TRUE(sound_started(0)); // "explosion-1.wav", the foe explosion
}

TEST_F(FoeKinds, ADeathThrowsSparksBurstsARingAndAPlainFoeGivesItsPoints) {
    struct {
        int type;
        int points;
    } cases[] = {{FOE_SITTING_DUCK, 25}, {FOE_EVOLVED_DUCK, 65}, {FOE_FAST_DUCK, 30}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.type);
        play(QUIET);
        const vec2 at = {-1.5f, 2.f};
        foe *f = place(c.type, at);
        ticks(25); // the spawn flare has gone
        ASSERT_TRUE(f->common.active);
        ASSERT_EQ(explosions_active(), 0);
        particles_clear();
        const vec2 pos = f->common.pos;
        const int score = gc.score;
        ASSERT_EQ(shoot_at(pos), 1);
        EXPECT_FALSE(f->common.active);
        EXPECT_EQ(gc.score, score + c.points);
        // 40 to 69 sparks, 8 to 15 burst sprites and one ring.
        EXPECT_GE(particles_in_use(), 40);
        EXPECT_LE(particles_in_use(), 69);
        int bursts = 0, rings = 0;
        for (int i = 0; i < MAX_EXPLOSIONS; i++) {
            const explosion *e = explosion_slot(i);
            if (!e->active)
                continue;
            if (e->type == EXPLOSION_FIRE) {
                bursts++;
                EXPECT_LE(std::fabs(e->pos.x - pos.x), 0.6f + 1e-5f);
                EXPECT_LE(std::fabs(e->pos.y - pos.y), 0.6f + 1e-5f);
                EXPECT_GE(e->lifetime, 13);
                EXPECT_LE(e->lifetime, 16);
            } else if (e->type == EXPLOSION_RING) {
                rings++;
                EXPECT_TRUE(near(e->pos, pos, 0.f));
                EXPECT_NEAR(e->size, 0.3f, 1e-6f);
                EXPECT_EQ(e->lifetime, 18);
            }
        }
        EXPECT_GE(bursts, 8);
        EXPECT_LE(bursts, 15);
        EXPECT_EQ(rings, 1);
        TearDown();
    }
}

TEST_F(FoeKinds, AJarheadGivesItsPointsAtTheHitAndNoneAtItsBurst) {
    struct {
        int type;
        int points;
    } cases[] = {{FOE_JARHEAD, 35}, {FOE_FAST_JARHEAD, 35}, {FOE_BOMBER, 70}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.type);
        play(QUIET);
        gc.multiplier = 2;
        // Until one spins out: two hits in three do; the third kills at once,
        // with the same points.
        foe *f = nullptr;
        for (int attempt = 0; attempt < 20 && !f; attempt++) {
            foe *candidate = place(c.type, {-2.f, 2.5f});
            const int score = gc.score;
            ASSERT_EQ(shoot_at(candidate->common.pos), 1);
            EXPECT_EQ(gc.score, score + 2 * c.points);
            if (candidate->common.active)
                f = candidate;
            ticks(5); // single kills: no combo adds to the score
        }
        ASSERT_NE(f, nullptr);
        EXPECT_EQ(f->kind.jarhead.hit_state, 1); // hit and spinning
        EXPECT_EQ(f->kind.jarhead.countdown, 30 - 5);

        // A spinning jarhead stops shots and nothing else happens.
        const int score = gc.score;
        const int left = gc.foes_left;
        ticks(5);
        EXPECT_EQ(shoot_at(f->common.pos), 1);
        EXPECT_TRUE(f->common.active);
        EXPECT_EQ(gc.score, score);
        ticks(19);
        EXPECT_TRUE(f->common.active);
        reset_sounds();
        ticks(1); // thirty ticks after the hit
        EXPECT_FALSE(f->common.active);
        EXPECT_EQ(gc.foes_left, left - 1);
        EXPECT_EQ(gc.score, score);
        EXPECT_TRUE(sound_started(0)); // "explosion-1.wav", the foe explosion
        TearDown();
    }
}

TEST_F(FoeKinds, ASpinningJarheadSpeedsAroundAndCannotHurtTheShip) {
    play(QUIET);
    options.general->god_mode = 0;
    ship.powerup_ticks[POWERUP_SHIELD] = 0;
    foe *f = nullptr;
    while (!f) {
        foe *candidate = place(FOE_JARHEAD, {2.f, 2.f});
        shoot_at(candidate->common.pos);
        if (candidate->common.active)
            f = candidate;
    }
    for (int t = 0; t < 25; t++) {
        f->common.pos = ship.pos; // right on top of the ship, every tick
        f->common.vel = {0.1f, 0.f};
        ticks(1);
        ASSERT_TRUE(ship.alive) << "tick " << t;
        EXPECT_LE(std::hypot(f->common.vel.x, f->common.vel.y), 0.22f + 1e-6f);
    }
}

TEST_F(FoeKinds, FoesThatTouchAnUnshieldedShipDestroyIt) {
    struct {
        int type;
        float reach; // centre distance below which the ship goes
    } cases[] = {{FOE_SITTING_DUCK, 0.8f}, {FOE_JARHEAD, 0.8f}, {FOE_BRUTE, 0.8f},
                 {FOE_EVOLVED_DUCK, 0.8f}, {FOE_NINJA, 0.8f},   {FOE_BOMBER, 0.8f}};
    for (const auto &c : cases) {
        for (float gap : {c.reach - 0.02f, c.reach + 0.02f}) {
            SCOPED_TRACE(::testing::Message() << "kind " << c.type << " at " << gap);
            play(QUIET);
            foe *f = place(c.type, {ship.pos.x + 2.f, ship.pos.y - 2.f});
            ticks(1);
            // Held still at the distance; the pulls towards the ship move it
            // by a few thousandths in the tick.
            f->common.pos = {ship.pos.x + gap * 0.6f, ship.pos.y - gap * 0.8f};
            f->common.vel = {0.f, 0.f};
            options.general->god_mode = 0;
            ship.powerup_ticks[POWERUP_SHIELD] = 0;
            ticks(1);
            EXPECT_EQ(ship.alive, gap > c.reach ? 1 : 0);
            TearDown();
        }
    }
}

TEST_F(FoeKinds, ABruteTakesExactlyTenHitsFlashingAndKnockedAwayFromTheShip) {
    play(QUIET);
    foe *brute = place(FOE_BRUTE, {3.f, 2.f});
    ticks(25);
    for (int hit = 1; hit <= 9; hit++) {
        SCOPED_TRACE(hit);
        const vec2 before = brute->common.vel;
        const vec2 away = {brute->common.pos.x - ship.pos.x, brute->common.pos.y - ship.pos.y};
        const int score = gc.score;
        ASSERT_EQ(shoot_at(brute->common.pos), 1);
        ASSERT_TRUE(brute->common.active);
        EXPECT_EQ(brute->kind.brute.hit_points, 10 - hit);
        EXPECT_EQ(brute->kind.brute.last_hit_tick, gc.tics);
        EXPECT_EQ(gc.score, score); // no points before the last hit
        // A knock of 0.3 at most 68.2 degrees off the line from the ship.
        const vec2 knock = {brute->common.vel.x - before.x, brute->common.vel.y - before.y};
        EXPECT_NEAR(std::hypot(knock.x, knock.y), 0.3f, 1e-5f);
        const float cosine = (knock.x * away.x + knock.y * away.y) /
                             (std::hypot(knock.x, knock.y) * std::hypot(away.x, away.y));
        EXPECT_GE(cosine, std::cos(68.2f * static_cast<float>(M_PI) / 180.f) - 1e-4f);
        // The flash lasts ten ticks after the hit.
        for (int t = 1; t <= 11; t++) {
            ticks(1);
            EXPECT_EQ(foe_kinds_brute_recently_hit(brute), t <= 10 ? 1 : 0) << "tick " << t;
        }
    }
    particles_clear();
    const int score = gc.score;
    const int explosions = explosions_active();
    ASSERT_EQ(shoot_at(brute->common.pos), 1);
    EXPECT_FALSE(brute->common.active);
    EXPECT_EQ(gc.score, score + 110);
    // The bigger death: 52 to 89 sparks, 10 to 19 bursts and a ring 0.39 across.
    EXPECT_GE(particles_in_use(), 52);
    EXPECT_LE(particles_in_use(), 89);
    EXPECT_GE(explosions_active() - explosions, 11);
    EXPECT_LE(explosions_active() - explosions, 20);
}

TEST_F(FoeKinds, HitFoesSmokeEachInItsKindsColour) {
    // Spinning jarheads, fast jarheads and bombers and a brute just hit
    // smoke in palette 3 (yellow), a spinning ninja in palette 2 (green):
    // 3 to 9 puffs a tick, and nothing else in the arena throws particles.
    struct {
        int type;
        int palette;
    } cases[] = {
        {FOE_JARHEAD, 3}, {FOE_FAST_JARHEAD, 3}, {FOE_BOMBER, 3}, {FOE_BRUTE, 3}, {FOE_NINJA, 2}};
    for (const auto &c : cases) {
        SCOPED_TRACE(::testing::Message() << "kind " << c.type);
        play(QUIET);
        // A jarhead's kind bursts at once one time in three when hit: another
        // is placed until one spins.
        foe *f = nullptr;
        for (int attempt = 0; attempt < 20 && !f; attempt++) {
            foe *candidate = place(c.type, {3.f, 2.f});
            ticks(25); // risen from cyan
            ASSERT_EQ(shoot_at(candidate->common.pos), 1);
            if (candidate->common.active)
                f = candidate;
        }
        ASSERT_NE(f, nullptr);
        particles_clear();
        ticks(1);
        ASSERT_TRUE(f->common.active);
        EXPECT_GE(particles_in_use(), 3);
        EXPECT_LE(particles_in_use(), 9);
        for (int k = 0; k < MAX_PARTICLES; k++) {
            if (const particle *p = particle_slot(k)) {
                EXPECT_EQ(p->palette, c.palette) << "particle " << k;
            }
        }
    }
}

TEST_F(FoeKinds, ABruteIsHitOnlyWithinHalfItsRadius) {
    play(QUIET);
    foe *brute = place(FOE_BRUTE, {-3.f, -2.f});
    const vec2 c = brute->common.pos;
    struct {
        float distance;
        int hit;
    } cases[] = {{0.5f, 0}, {0.41f, 0}, {0.39f, 1}, {0.1f, 1}};
    int hits = 0;
    for (const auto &k : cases) {
        SCOPED_TRACE(k.distance);
        // Along a general direction, (0.6, 0.8).
        EXPECT_EQ(shoot_at({c.x + 0.6f * k.distance, c.y + 0.8f * k.distance}), k.hit);
        hits += k.hit;
        EXPECT_EQ(brute->kind.brute.hit_points, 10 - hits);
    }
}

TEST_F(FoeKinds, APowerShotPassingThroughABruteHitsItOnEveryTickItOverlaps) {
    play(QUIET);
    ship.powerup_ticks[POWERUP_POWER_SHOTS] = 200;
    foe *brute = place(FOE_BRUTE, {0.f, 3.f});
    ticks(1);
    const vec2 from = {0.f, 0.f};
    const vec2 up = {0.f, 1.f};
    missile_fire(&from, &up);
    const missile *m = missile_slot(0);
    ASSERT_EQ(m->kind, MISSILE_POWER);
    // At 0.55 a tick it is inside the brute's 0.4 at 2.75 and 3.3.
    int overlapping = 0;
    while (m->active) {
        brute->common.pos = {0.f, 3.f}; // held still
        brute->common.vel = {0.f, 0.f};
        const int before = brute->kind.brute.hit_points;
        ticks(1);
        const bool inside = m->active && std::hypot(m->pos.x, m->pos.y - 3.f) < 0.4f;
        overlapping += inside;
        EXPECT_EQ(before - brute->kind.brute.hit_points, inside ? 1 : 0) << "at y " << m->pos.y;
    }
    EXPECT_EQ(overlapping, 2);
    EXPECT_EQ(brute->kind.brute.hit_points, 8);
}

TEST_F(FoeKinds, ANinjaTakesTenHitsAndDashesTwoUnitsAfterEachSpin) {
    play(QUIET);
    ship.pos = {-5.f, -4.f};
    foe *ninja = place(FOE_NINJA, {1.f, 0.5f});
    ticks(25);
    const int score = gc.score;
    ASSERT_EQ(shoot_at(ninja->common.pos), 1);
    hunter_words &h = ninja->kind.hunter;
    EXPECT_EQ(h.mode, 1); // spinning after a hit
    EXPECT_EQ(h.hit_points, 9);
    EXPECT_EQ(gc.score, score); // no points for a hit that does not kill
    for (int t = 1; t <= 14; t++) {
        ticks(1);
        ASSERT_EQ(h.mode, 1) << "tick " << t; // still spinning
        EXPECT_LE(std::hypot(ninja->common.vel.x, ninja->common.vel.y), 0.22f + 1e-6f);
    }
    const vec2 before_dash = ninja->common.pos;
    ticks(1); // the fifteenth tick ends the spin: it stands, ready to dash
    EXPECT_EQ(h.mode, 0); // hunting again
    EXPECT_TRUE(near(ninja->common.pos, before_dash, 0.f));
    EXPECT_EQ(h.trail_count, 0);
    ticks(1);
    EXPECT_NEAR(distance(ninja->common.pos, before_dash), 2.f, 1e-4f);
    // Then it hunts at 0.2 a tick at most.
    for (int t = 0; t < 10; t++) {
        const vec2 from = ninja->common.pos;
        ticks(1);
        EXPECT_LE(distance(ninja->common.pos, from), 0.2f + 1e-4f);
    }

    // Eight more hits spin it; the tenth kills it for 95 points.
    for (int hit = 2; hit <= 9; hit++) {
        ASSERT_EQ(shoot_at(ninja->common.pos), 1);
        EXPECT_EQ(h.hit_points, 10 - hit);
        EXPECT_EQ(h.mode, 1); // spinning after a hit
        ticks(2);
    }
    EXPECT_EQ(gc.score, score);
    ASSERT_EQ(shoot_at(ninja->common.pos), 1);
    EXPECT_FALSE(ninja->common.active);
    EXPECT_EQ(gc.score, score + 95);
}

TEST_F(FoeKinds, AnEvolvedDuckGrowsItsTrailToTwentyAndLosesItAtAWall) {
    play(QUIET);
    foe *duck = place(FOE_EVOLVED_DUCK, {-1.f, 3.f});
    hunter_words &h = duck->kind.hunter;
    EXPECT_EQ(h.trail_count, 1);
    for (int t = 1; t <= 25; t++) {
        ticks(1);
        ASSERT_EQ(h.trail_count, std::min(1 + t, 20)) << "tick " << t;
        EXPECT_TRUE(near(h.trail[h.trail_head], duck->common.pos, 0.f));
    }
    // Headed into the top wall from just below it.
    duck->common.pos = {2.f, 5.5f};
    duck->common.vel = {0.05f, 0.15f};
    h.trail[h.trail_head] = duck->common.pos;
    ticks(1);
    EXPECT_EQ(h.trail_count, 0);
    EXPECT_LT(duck->common.vel.y, 0.f);
    for (int t = 1; t <= 3; t++) {
        ticks(1);
        EXPECT_EQ(h.trail_count, t);
    }
}

TEST_F(FoeKinds, AnEvolvedDucksTrailShowsOnlyAboveHalfItsTopSpeed) {
    play(QUIET);
    struct {
        int type;
        float speed, brightness;
    } cases[] = {
        {FOE_EVOLVED_DUCK, 0.089f, 0.f},  {FOE_EVOLVED_DUCK, 0.09f, 0.f},
        {FOE_EVOLVED_DUCK, 0.135f, 0.5f}, {FOE_EVOLVED_DUCK, 0.18f, 1.f},
        {FOE_NINJA, 0.099f, 0.f},         {FOE_NINJA, 0.15f, 0.5f},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(::testing::Message() << "kind " << c.type << " at " << c.speed);
        foe *f = place(c.type, {0.f, 3.f});
        f->common.vel = {0.6f * c.speed, -0.8f * c.speed};
        EXPECT_NEAR(foe_kinds_trail_brightness(f), c.brightness, 1e-5f);
        foe_remove(f);
    }
}

TEST_F(FoeKinds, AnEvolvedDuckTurnsTowardsTheShipAndKeepsToItsTopSpeed) {
    play(QUIET);
    foe *duck = place(FOE_EVOLVED_DUCK, {5.f, 4.f});
    float closest = 100.f;
    for (int t = 0; t < 300; t++) {
        ticks(1);
        ASSERT_LE(std::hypot(duck->common.vel.x, duck->common.vel.y), 0.18f + 1e-6f);
        closest = std::min(closest, distance(duck->common.pos, ship.pos));
    }
    // Starting more than 6 away it has come by the ship, though it turns too
    // slowly to stay on it.
    EXPECT_LT(closest, 1.f);
}

TEST_F(FoeKinds, ABomberWaitsThirtyOneTicksBetweenBombsAndDropsNoneWhileSpinning) {
    play(QUIET);
    foe *bomber = place(FOE_BOMBER, {-4.f, 3.f});
    int first_drop = -1, last_drop = -1, drops = 0;
    for (int t = 1; t <= 400; t++) {
        bomber->common.pos = {-4.f, 3.f}; // kept away from the ship and the walls
        ticks(1);
        if (bomber->kind.jarhead.bomb_ticks == 0) {
            drops++;
            if (first_drop < 0)
                first_drop = t;
            else
                EXPECT_GE(t - last_drop, 32) << "tick " << t;
            last_drop = t;
        }
    }
    EXPECT_GE(first_drop, 32);
    EXPECT_GE(drops, 2);

    // Spun out by a hit: no bombs until it bursts, though one is long due.
    foe *spinning = nullptr;
    foe *b = bomber;
    while (!spinning) {
        b->kind.jarhead.bomb_ticks = 200;
        ASSERT_EQ(shoot_at(b->common.pos), 1);
        if (b->common.active)
            spinning = b;
        else // it died at once (one hit in three)
            b = place(FOE_BOMBER, {-4.f, 3.f});
    }
    bombs_reset();
    for (int t = 0; t < 29; t++) {
        ticks(1);
        ASSERT_TRUE(spinning->common.active);
        EXPECT_EQ(active_bombs(), 0);
    }
}

TEST_F(FoeKinds, AFoeCarriedBeyondAWallComesBackInsteadOfBeingTurnedOut) {
    struct {
        const char *name;
        vec2 at, vel;
    } cases[] = {
        // Beyond the right wall (x = 7), heading back in.
        {"beyond the wall", {7.1f, 1.f}, {-0.06f, 0.02f}},
        // Within a radius of it, moving along it and a little away.
        {"against the wall", {6.8f, -2.f}, {-0.01f, 0.06f}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        play(QUIET);
        foe *duck = place(FOE_SITTING_DUCK, {0.f, 3.f});
        duck->common.pos = c.at;
        duck->common.vel = c.vel;
        ticks(1);
        // It kept its course: no bounce off a wall it was leaving.
        EXPECT_TRUE(near(duck->common.vel, c.vel, 1e-7f));
        EXPECT_TRUE(near(duck->common.pos, {c.at.x + c.vel.x, c.at.y + c.vel.y}, 1e-6f));
        ticks(30);
        EXPECT_LT(duck->common.pos.x, 7.f - 0.4f);
        TearDown();
    }
}

TEST_F(FoeKinds, AnEvolvedDuckFacesItsCourseWithoutBeingDrawn) {
    play(QUIET);
    foe *duck = place(FOE_EVOLVED_DUCK, {-2.f, -3.f});
    for (int t = 0; t < 40; t++) {
        ticks(1);
        const vec2 v = duck->common.vel;
        const float course = std::atan2(-v.x, v.y) * 180.f / static_cast<float>(M_PI) + 180.f;
        ASSERT_NEAR(duck->common.angle, course, 1e-3f) << "tick " << t;
    }
}

TEST_F(FoeKinds, DucksAndChasingJarheadsKeepToTheirKindsTopSpeeds) {
    struct {
        int type;
        float top_speed;
    } cases[] = {{FOE_SITTING_DUCK, 0.07f},
                 {FOE_FAST_DUCK, 0.085f},
                 {FOE_JARHEAD, 0.065f},
                 {FOE_FAST_JARHEAD, 0.12f},
                 {FOE_BOMBER, 0.065f}};
    play(QUIET);
    for (const auto &c : cases) {
        SCOPED_TRACE(c.type);
        foe *f = place(c.type, {-2.f, 2.f});
        f->common.vel = {0.3f, -0.4f}; // far too fast
        ticks(1);
        EXPECT_NEAR(std::hypot(f->common.vel.x, f->common.vel.y), c.top_speed, 1e-6f);
        foe_remove(f);
    }
}
