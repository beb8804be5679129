// Shots and homing missiles in the real game: walls, sparks, accuracy counts,
// bouncy shots, the homing limit and trails, a full pool and the dump section.
#include "audio/audio.h"
#include "core/keys.h"
#include "simulation/entities/missile.h"
#include "core/settings.h"
#include "simulation/entities/ship.h"
#include "simulation/game/scoring.h"
#include "simulation/fx/particle.h"
#include "play_support.h"
#include "test_support.h"

#include <cmath>
#include <cstdio>
#include <cstring>
#include <vector>

namespace {

// The only active missile, or null.
const missile *only_missile() {
    // The loop goes on after a match, so a second active missile is reported; that failure isn't
    // fatal, and the last one found is returned.
    const missile *found = nullptr;
    for (int i = 0; i < MAX_MISSILES; i++) {
        if (missile_slot(i)->active) {
            EXPECT_EQ(found, nullptr) << "more than one missile";
            found = missile_slot(i);
        }
    }
    return found;
}

// Reads the game total, not the level total; the tests that check both read the level count
// directly.
int missed() {
    return game_stats.shots_missed;
}

} // namespace

TEST_F(InPlay, APointBlankShotDiesOnItsFirstTickInSparksAndCountsAsMissed) {
    struct {
        const char *name;
        int power_shots, palette;
    } cases[] = {{"standard shot", 0, 0}, {"power shot", 1, 4}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // Written for both cases, since the ship carries over from one to the next: 0 gives a
        // standard shot, 100 a power shot.
        ship.powerup_ticks[POWERUP_POWER_SHOTS] = c.power_shots ? 100 : 0;
        particles_clear();
        // The counts run on from case to case, so each case compares against its own starting
        // values.
        const int fired = game_stats.shots_fired;
        const int level_missed = level_stats.shots_missed;
        const int game_missed = game_stats.shots_missed;
        const vec2 from = {6.95f, 1.f}; // the gun of a ship pressed against the right wall
        const vec2 dir = {1.f, 0.2f};
        // The direction needn't be a unit vector. At the standard shot's 0.45 a tick, x goes from
        // 6.95 to about 7.39, past the wall at 7 in a single step.
        missile_fire(&from, &dir);
        EXPECT_EQ(game_stats.shots_fired, fired + 1);
        EXPECT_EQ(active_shots(), 1);
        ticks(1);
        EXPECT_EQ(active_shots(), 0);
        EXPECT_EQ(level_stats.shots_missed, level_missed + 1);
        EXPECT_EQ(game_stats.shots_missed, game_missed + 1);
        const int sparks = particles_in_use();
        EXPECT_GE(sparks, 5);
        EXPECT_LE(sparks, 9);
        // Emptying the pool before the shot lets the sparks fill the first slots without gaps, so
        // the indexes below the count must all hold one.
        for (int k = 0; k < sparks; k++) {
            const particle *p = particle_slot(k);
            ASSERT_NE(p, nullptr);
            EXPECT_EQ(p->palette, c.palette);
            EXPECT_GE(p->lifetime, 5);
            EXPECT_LE(p->lifetime, 9);
            EXPECT_LT(p->dir.x, 0.f) << "sparks fly back into the arena";
        }
        // Some start a little beyond the wall; they fly in, not out.
        ticks(3);
        // Scans the whole pool, because a slot without a particle gives null and the survivors
        // need not be the first ones.
        for (int k = 0; k < MAX_PARTICLES; k++)
            if (const particle *p = particle_slot(k)) {
                EXPECT_LT(p->pos.x, 7.f);
            }
    }
}

TEST_F(InPlay, ShotsBounceOnlyWhileBouncyShotsLast) {
    // A bounce takes the power-up both at firing and at the wall: the second case lacks it at the
    // wall, the third lacked it at firing.
    struct {
        const char *name;
        int ticks_at_fire; // bouncy-shots ticks left when the shot is fired
        int ticks_after;   // set right after firing
        bool bounces;
    } cases[] = {
        {"fired and hitting the wall while it lasts", 100, 100, true},
        {"run out before the shot reaches the wall", 3, 3, false},
        {"collected after the shot was fired", 0, 100, false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // Clears what the last case left flying; only_missile and the count of one depend on it.
        missiles_reset();
        ship.powerup_ticks[POWERUP_BOUNCY_SHOTS] = c.ticks_at_fire;
        const vec2 from = {5.f, 0.f};
        // The length of (2, 1) is about 2.236, so at speed 0.45 the shot moves 0.402 in x and
        // 0.201 in y each tick.
        const vec2 dir = {2.f, 1.f};
        missile_fire(&from, &dir);
        ship.powerup_ticks[POWERUP_BOUNCY_SHOTS] = c.ticks_after;
        const int before = missed();
        ticks(4); // x: 5.40, 5.80, 6.21, 6.61
        ASSERT_EQ(active_shots(), 1);
        ticks(1); // x 7.01: the wall
        if (c.bounces) {
            const missile *m = only_missile();
            ASSERT_NE(m, nullptr);
            // The right wall flips the sign of x and keeps y, so the speed is unchanged.
            EXPECT_TRUE(near(m->vel, {-0.40249224f, 0.20124612f}, 1e-5f));
            // The angle must follow the new velocity: it is atan2(-x, y) in degrees, here
            // atan2(0.402, 0.201).
            EXPECT_NEAR(m->angle, 63.434949f, 1e-3f);
            EXPECT_EQ(missed(), before);
        } else {
            EXPECT_EQ(active_shots(), 0);
            EXPECT_EQ(missed(), before + 1);
        }
    }
}

TEST_F(InPlay, NoMoreThanEightHomingMissilesFly) {
    ASSERT_TRUE(audio_device_open());
    // 150 ticks outlast the 13 this test runs, so a volley that launches nothing is down to the
    // limit and not to an expired power-up.
    ship.powerup_ticks[POWERUP_HOMING_MISSILE] = 150;
    hold(KEY_DOWN);
    // Volleys are of three: 3, then 6, then only two of the third fit under the limit of eight.
    // Even that partial volley plays the launch sound.
    const int expected[] = {3, 6, 8};
    for (int n : expected) {
        reset_sounds();
        ticks(1);
        EXPECT_EQ(missiles_homing_in_flight(), n);
        EXPECT_TRUE(sound_started(LAUNCH_SOUND)) << n;
        // With the tick above this makes four, the spacing at which the held key fires again.
        ticks(3);
    }
    // A fourth volley launches none and makes no launch sound.
    reset_sounds();
    ticks(1);
    EXPECT_EQ(missiles_homing_in_flight(), 8);
    EXPECT_FALSE(sound_started(LAUNCH_SOUND));
    // The ordinary shot still sounds, which shows that the gun did fire on this tick and only the
    // homing launch was refused.
    EXPECT_TRUE(sound_started(SHOT_SOUND));
    const vec2 from = {0.f, 0.f};
    const vec2 dir = {0.f, 1.f};
    EXPECT_EQ(homing_missile_launch(&from, &dir), 0);
}

TEST_F(InPlay, AHomingLaunchSucceedsOnceOneHasDiedEvenWhileItsTrailFades) {
    const vec2 centre = {0.f, 0.f};
    const vec2 up = {0.1f, 1.f};
    // These seven take slots 0 to 6 and move only about 0.64 from the centre in the two ticks
    // below, so none of them reaches a wall.
    for (int i = 0; i < 7; i++)
        ASSERT_EQ(homing_missile_launch(&centre, &up), 1);
    const vec2 by_the_wall = {6.5f, 0.f};
    const vec2 right = {1.f, 0.f};
    // The eighth goes into slot 7, which the checks below rely on.
    ASSERT_EQ(homing_missile_launch(&by_the_wall, &right), 1);
    EXPECT_EQ(homing_missile_launch(&centre, &up), 0);
    ticks(2); // x 6.82, then 7.14: into the wall
    EXPECT_EQ(missiles_homing_in_flight(), 7);
    // A dying missile keeps its slot for its trail but no longer counts as in flight, so the limit
    // and the pool are freed at different times.
    EXPECT_TRUE(missile_slot(7)->active);
    EXPECT_TRUE(missile_slot(7)->dying);
    EXPECT_EQ(homing_missile_launch(&centre, &up), 1);
    // Slot 7 is still taken, so the new missile goes into slot 8.
    EXPECT_FALSE(missile_slot(8)->dying);
}

TEST_F(InPlay, AHomingTrailHoldsFifteenNodesAndFadesOneATickAfterTheHit) {
    const float speed = missile_settings_table[MISSILE_HOMING]->speed;
    const vec2 from = {-6.5f, -1.f};
    const vec2 dir = {3.f, 0.f};
    ASSERT_EQ(homing_missile_launch(&from, &dir), 1);
    const missile *m = missile_slot(0);
    // The launch position is the first node and each tick adds one: 1 + 5 = 6, while 1 + 20 is cut
    // to 15.
    EXPECT_EQ(missile_trail_length(m->trail), 1);
    ticks(5);
    EXPECT_EQ(missile_trail_length(m->trail), 6);
    ticks(15);
    EXPECT_EQ(missile_trail_length(m->trail), 15);
    // With no foe to chase it flies straight; its nodes are its last fifteen positions.
    EXPECT_TRUE(near(m->vel, {speed, 0.f}, 1e-6f));
    int k = 0;
    // The list runs from newest to oldest. At 0.32 a tick, node 0 is the position after 20 ticks,
    // x = -0.1, and node 14 the one after 6 ticks, x = -4.58.
    for (const trail_node *n = m->trail; n; n = n->next, k++)
        EXPECT_TRUE(near(n->pos, {-6.5f + (20 - k) * speed, -1.f}, 1e-4f)) << "node " << k;

    int flight = 20;
    while (!m->dying) {
        ticks(1);
        // Ends the loop if the missile never hits; from x = -6.5 it should pass 6.85 on tick 42.
        ASSERT_LT(++flight, 100);
    }
    EXPECT_GT(m->pos.x, 6.85f);
    EXPECT_EQ(missile_trail_length(m->trail), 15);
    const vec2 resting = m->pos;
    // One node goes each tick while the missile stays exactly where it hit. The slot stays active
    // down to the last node and is released on the tick that removes it.
    for (int left = 14; left >= 1; left--) {
        ticks(1);
        ASSERT_TRUE(m->active);
        EXPECT_EQ(missile_trail_length(m->trail), left);
        EXPECT_TRUE(near(m->pos, resting, 0.f));
    }
    ticks(1); // 15 ticks after the hit
    EXPECT_FALSE(m->active);
}

TEST_F(InPlay, AFullMissilePoolDropsShotsUncounted) {
    const vec2 from = {0.f, 0.f};
    const vec2 dir = {-1.f, 1.f};
    // No tick runs in between, so no shot can die and free a slot while the pool fills.
    for (int i = 0; i < MAX_MISSILES; i++)
        missile_fire(&from, &dir);
    EXPECT_EQ(active_shots(), 100);
    const int fired = game_stats.shots_fired;
    missile_fire(&from, &dir);
    EXPECT_EQ(game_stats.shots_fired, fired);
    EXPECT_EQ(active_shots(), 100);
    // Homing missiles share the pool with shots: none is in flight, so the refusal comes from the
    // full pool and not from the limit of eight.
    EXPECT_EQ(homing_missile_launch(&from, &dir), 0);
    EXPECT_EQ(missiles_homing_in_flight(), 0);
}

// A homing missile that meets a wall having hit nothing counts as missed, so
// its launch counts as fired: accuracy compares like with like.
TEST_F(InPlay, AHomingMissileCountsAsFiredAndOneThatHitsNothingAsMissed) {
    const vec2 from = {5.f, 0.f};
    const vec2 dir = {1.f, 0.f};
    ASSERT_EQ(homing_missile_launch(&from, &dir), 1);
    EXPECT_EQ(game_stats.shots_fired, 1);
    EXPECT_EQ(level_stats.shots_fired, 1);
    ticks(5); // 0.32 a tick from x = 5: within 0.15 of the wall at x = 7 on the sixth
    EXPECT_EQ(missed(), 0);
    ticks(1);
    EXPECT_EQ(missiles_homing_in_flight(), 0);
    // The miss is counted on the tick of the hit, without waiting for the trail to fade.
    EXPECT_EQ(game_stats.shots_missed, 1);
    EXPECT_EQ(level_stats.shots_missed, 1);
}

TEST_F(InPlay, TheShotDumpKeepsShotsAndDropsHomingMissiles) {
    ship.powerup_ticks[POWERUP_POWER_SHOTS] = 100;
    const vec2 from = {1.5f, -2.f};
    const vec2 dir = {-1.f, 2.f};
    missile_fire(&from, &dir);
    const vec2 homing_dir = {1.f, 0.f};
    // Launched between the two shots to sit in slot 1, so the dump has to skip a slot in the
    // middle.
    ASSERT_EQ(homing_missile_launch(&from, &homing_dir), 1);
    missile_fire(&from, &homing_dir);
    ticks(2);
    ASSERT_EQ(missile_slot(0)->kind, MISSILE_POWER);
    const vec2 first = missile_slot(0)->pos, third = missile_slot(2)->pos;
    const float first_angle = missile_slot(0)->angle, third_angle = missile_slot(2)->angle;
    EXPECT_NEAR(first_angle, 26.565051f, 1e-3f); // atan2(1, 2) in degrees

    const std::vector<uint8_t> bytes = written_bytes(missiles_dump);
    // A four-byte count, then 12 bytes for each of the two shots: 28 in all.
    ASSERT_EQ(bytes.size(), 4u + 2 * 12u);
    EXPECT_EQ(bytes[0], 2);
    EXPECT_EQ(bytes[1] | bytes[2] | bytes[3], 0);
    // Little-endian floats: x, y and the angle of each shot in slot order.
    auto float_at = [&](size_t offset) {
        // The bytes promote to int, so the top one is cast first: shifting a value of 128 or more
        // by 24 would overflow a signed int.
        const uint32_t bits = bytes[offset] | bytes[offset + 1] << 8 | bytes[offset + 2] << 16 |
                              static_cast<uint32_t>(bytes[offset + 3]) << 24;
        float value;
        std::memcpy(&value, &bits, sizeof value);
        return value;
    };
    EXPECT_EQ(float_at(4), first.x);
    EXPECT_EQ(float_at(8), first.y);
    EXPECT_EQ(float_at(12), first_angle);
    EXPECT_EQ(float_at(16), third.x);
    EXPECT_EQ(float_at(24), third_angle);

    // Empties the pool so that the checks below see only what the restore puts back.
    missiles_reset();
    // The result is the number of bytes read, 4 + 2 * 12.
    EXPECT_EQ(missiles_restore(bytes.data()), 28);
    EXPECT_EQ(active_shots(), 2);
    EXPECT_EQ(missiles_homing_in_flight(), 0);
    // The 12 bytes hold no kind, so the power shot comes back as a standard one. The shots are
    // also packed: the one from slot 2 returns in slot 1.
    EXPECT_EQ(missile_slot(0)->kind, MISSILE_STANDARD);
    EXPECT_TRUE(near(missile_slot(0)->pos, first, 0.f));
    EXPECT_EQ(missile_slot(0)->angle, first_angle);
    EXPECT_EQ(missile_slot(1)->kind, MISSILE_STANDARD);
    EXPECT_TRUE(near(missile_slot(1)->pos, third, 0.f));
    EXPECT_EQ(missile_slot(1)->angle, third_angle);
    EXPECT_FALSE(missile_slot(2)->active);
    missiles_reset();
}

TEST_F(InPlay, AShotSectionOfAFullPoolRestoresAndALargerOneIsRefused) {
    // Room for 101 zeroed records, so even the refused count has data behind it. The count's low
    // byte comes first, so setting bytes[0] is enough.
    std::vector<uint8_t> bytes(4 + 12 * 101, 0);
    bytes[0] = 100;
    EXPECT_EQ(missiles_restore(bytes.data()), 4 + 12 * 100);
    EXPECT_EQ(active_shots(), 100);
    bytes[0] = 101;
    // The limit is inclusive: 100 passes and 101 stops with the text of the failed condition.
    EXPECT_EQ(fatal_message_of([&] { missiles_restore(bytes.data()); }),
              "count >= 0 && count <= MAX_MISSILES");
    missiles_reset();
}
