// The ship as the player flies it: movement, walls, turning, the volley
// cadence and spread, hits and power-ups, all through the real game.
#include "app/driver.h"
#include "core/keys.h"
#include "core/input.h"
#include "core/options.h"
#include "audio/audio.h"
#include "simulation/entities/laser.h"
#include "simulation/entities/missile.h"
#include "core/settings.h"
#include "simulation/entities/ship.h"
#include "simulation/game/in_game.h"
#include "simulation/game/scoring.h"
#include "game_flow_support.h"
#include "simulation/fx/particle.h"
#include "play_support.h"
#include "test_support.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <vector>

namespace {

// settings.txt's ship speed, in units per tick.
constexpr float SPEED = 0.2f;
constexpr float DIAGONAL = 0.14142136f; // SPEED / sqrt(2)

// Adds a single turn, so -90 and 270 compare as the same heading; values from 0 up pass through
// unchanged.
float normalized(float a) {
    return a < 0.f ? a + 360.f : a;
}

} // namespace

TEST_F(InPlay, MovementKeysAndTheirPriorities) {
    // Headings grow from +y towards -x: up is 0, left 90, down 180, right 270. Of two opposite
    // keys, left wins over right and up over down.
    struct {
        const char *name;
        std::vector<int> keys;
        vec2 step;
        float heading; // degrees, in [0, 360)
    } cases[] = {
        {"right", {KEY_D}, {SPEED, 0.f}, 270.f},
        {"up", {KEY_W}, {0.f, SPEED}, 0.f},
        {"down", {KEY_S}, {0.f, -SPEED}, 180.f},
        {"up and left, diagonally", {KEY_W, KEY_A}, {-DIAGONAL, DIAGONAL}, 45.f},
        {"down and right, diagonally", {KEY_S, KEY_D}, {DIAGONAL, -DIAGONAL}, 225.f},
        {"left and right together move left", {KEY_A, KEY_D}, {-SPEED, 0.f}, 90.f},
        {"up and down together move up", {KEY_W, KEY_S}, {0.f, SPEED}, 0.f},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        ship.pos = {1.f, -1.f};
        for (int key : c.keys)
            hold(key);
        ticks(1);
        // Sampling after the first tick as well as the second shows that the ship moves at full
        // speed from the start, without building up to it.
        const vec2 first = ship.pos;
        ticks(1);
        release_all_keys();
        // The release takes effect in this pass. The position checked below is still two steps
        // from the start, so the ship also has to stop at once.
        ticks(1);
        EXPECT_TRUE(near(first, {1.f + c.step.x, -1.f + c.step.y}));
        EXPECT_TRUE(near(ship.pos, {1.f + 2 * c.step.x, -1.f + 2 * c.step.y}));
        EXPECT_NEAR(normalized(ship.heading), c.heading, 1e-3f);
    }
}

TEST_F(InPlay, DiagonalSpeedIsTheShipSpeedInTotal) {
    hold(KEY_W);
    hold(KEY_D);
    ticks(10);
    // The ship starts at the centre, so its distance from there is the whole path: 10 ticks of 0.2
    // make 2, or about 1.414 on each axis.
    EXPECT_NEAR(std::sqrt(ship.pos.x * ship.pos.x + ship.pos.y * ship.pos.y), 10 * SPEED, 1e-4f);
    EXPECT_NEAR(ship.pos.x, ship.pos.y, 1e-5f);
}

TEST_F(InPlay, PushingIntoAWallStopsShortOfIt) {
    ship.pos = {5.f, 0.5f};
    hold(KEY_D);
    // Twenty free steps would carry the ship from x = 5 to 9, far past the wall, so it must have
    // been stopped on the way.
    ticks(20);
    const float gap = 7.f - ship.pos.x; // the right wall is the line x = 7
    EXPECT_GT(gap, 0.3f);
    // A step that would bring the ship too close is dropped whole, not shortened. From 5 the ship
    // gets to 6.6, a gap of 0.4; one more step would leave 0.2. The gap may therefore exceed 0.3
    // by up to one step.
    EXPECT_LE(gap, 0.3f + SPEED);
    EXPECT_FLOAT_EQ(ship.pos.y, 0.5f);
    const vec2 stopped = ship.pos;
    ticks(5);
    EXPECT_TRUE(near(ship.pos, stopped, 0.f));
}

TEST_F(InPlay, PushingDiagonallyIntoAWallSlidesAlongIt) {
    // At 0.4 from the wall a diagonal step of 0.141 in x would leave a gap of 0.259, below the 0.3
    // the ship keeps, so the x part is refused from the first tick.
    ship.pos = {6.6f, -2.f};
    hold(KEY_D);
    hold(KEY_W);
    ticks(1);
    // The step into the wall is dropped; the part along it stays.
    EXPECT_TRUE(near(ship.pos, {6.6f, -2.f + DIAGONAL}));
    ticks(4);
    EXPECT_TRUE(near(ship.pos, {6.6f, -2.f + 5 * DIAGONAL}));
}

TEST_F(InPlay, ACornerStopsTheShip) {
    ship.pos = {6.6f, 5.6f}; // 0.4 from the right wall and from the top one
    hold(KEY_D);
    hold(KEY_W);
    // Here both parts of the step would leave a gap of 0.259, so neither is taken and the position
    // must stay exactly the same.
    ticks(3);
    EXPECT_TRUE(near(ship.pos, {6.6f, 5.6f}, 0.f));
    // It still turns to face where the player pushes.
    EXPECT_NEAR(normalized(ship.heading), 315.f, 1e-3f);
}

TEST_F(InPlay, TurningToNinetyDegreesTakesFiveTicksWithItsRoll) {
    // A newly spawned ship has a roll of 30, which would otherwise be mixed into the values
    // checked here.
    ship.roll = 0.f;
    hold(KEY_A); // heading 90: the nose turns from +y towards -x
    // The nose turns 20 degrees a tick, and the last step is cut to the 10 that remain so that it
    // does not overshoot.
    const float angles[] = {20.f, 40.f, 60.f, 80.f, 90.f};
    for (float angle : angles) {
        ticks(1);
        EXPECT_FLOAT_EQ(ship.angle, angle);
        EXPECT_FLOAT_EQ(ship.roll, -30.f) << "at " << angle;
    }
    // Nose and heading agree: the roll dies away by 0.7 a tick.
    ticks(1);
    EXPECT_FLOAT_EQ(ship.angle, 90.f);
    // -30 x 0.7 = -21, and the next tick gives -21 x 0.7 = -14.7.
    EXPECT_NEAR(ship.roll, -21.f, 1e-4f);
    ticks(1);
    EXPECT_NEAR(ship.roll, -14.7f, 1e-4f);
}

// Going up through 180 takes 60 degrees, going back through 0 would take 300. The angle may pass
// 180 on the way (190), but on arrival it takes the heading's own value, so the last step ends at
// -150 and not at 210.
TEST_F(InPlay, TurningFrom150ToMinus150GoesTheShortWay) {
    ship.angle = 150.f;
    ship.heading = -150.f; // no key held: the heading stays
    ticks(1);
    EXPECT_FLOAT_EQ(ship.angle, 170.f);
    EXPECT_FLOAT_EQ(ship.roll, -30.f);
    ticks(1);
    EXPECT_FLOAT_EQ(ship.angle, 190.f);
    ticks(1);
    EXPECT_FLOAT_EQ(ship.angle, -150.f);
}

TEST_F(InPlay, TurningTheOtherWayBanksTheOtherWay) {
    ship.angle = 0.f;
    ship.roll = 0.f;
    hold(KEY_D); // heading 270, reached the short way: -20 a tick
    ticks(1);
    // 0 - 20 is wrapped to 340, so the angle does not go below zero here. The roll has the
    // opposite sign to that of a left turn.
    EXPECT_FLOAT_EQ(ship.angle, 340.f);
    EXPECT_FLOAT_EQ(ship.roll, 30.f);
}

// Ticks are counted from 1, and a change in shots_fired marks a volley, which is two shots without
// the extra cannons. With power shots the gap shrinks from 4 ticks to 3.
TEST_F(InPlay, VolleyCadence) {
    struct {
        const char *name;
        int power_shots;
        std::vector<int> volley_ticks;
    } cases[] = {
        {"every 4 ticks", 0, {1, 5, 9, 13}},
        {"every 3 ticks with power shots", 1, {1, 4, 7, 10, 13}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // Clearing the delay makes the first tick fire in both cases, whatever the case before
        // left behind.
        ship.fire_delay = 0;
        ship.powerup_ticks[POWERUP_POWER_SHOTS] = c.power_shots ? 200 : 0;
        hold(KEY_UP);
        std::vector<int> volleys;
        for (int t = 1; t <= 14; t++) {
            const int fired = game_stats.shots_fired;
            ticks(1);
            if (game_stats.shots_fired != fired) {
                EXPECT_EQ(game_stats.shots_fired - fired, 2);
                volleys.push_back(t);
            }
        }
        EXPECT_EQ(volleys, c.volley_ticks);
        release_all_keys();
        ticks(3);
    }
}

// The volley is at tick 1 and the key is up for ticks 2 to 4, so the new press falls on tick 5,
// when the next volley is due anyway.
TEST_F(InPlay, ReleasingFireForThreeTicksLetsTheNextPressFireAtOnce) {
    hold(KEY_LEFT);
    ticks(1); // a volley
    release(KEY_LEFT);
    ticks(3);
    const int fired = game_stats.shots_fired;
    hold(KEY_LEFT);
    ticks(1);
    EXPECT_EQ(game_stats.shots_fired, fired + 2);
}

// One tick less of rest puts the new press on tick 4, inside the four-tick cadence: that tick
// fires nothing and tick 5 does.
TEST_F(InPlay, ReleasingFireForTwoTicksDoesNotFireAtOnce) {
    hold(KEY_LEFT);
    ticks(1);
    release(KEY_LEFT);
    ticks(2);
    const int fired = game_stats.shots_fired;
    hold(KEY_LEFT);
    ticks(1);
    EXPECT_EQ(game_stats.shots_fired, fired);
    ticks(1);
    EXPECT_EQ(game_stats.shots_fired, fired + 2);
}

TEST_F(InPlay, AVolleySpreadsItsShots) {
    const float speed = missile_settings_table[MISSILE_STANDARD]->speed;
    const float d = std::sqrt(0.5f);
    const vec2 f = {d, d};  // firing up and to the right
    const vec2 p = {-d, d}; // f turned a quarter to the left
    // Scales a direction to the shot speed. Adding a sideways part makes the vector longer, and
    // without the scaling the spread shots would be expected to fly faster than the straight one.
    auto shot = [&](vec2 dir) {
        const float length = std::sqrt(dir.x * dir.x + dir.y * dir.y);
        return vec2{dir.x * speed / length, dir.y * speed / length};
    };
    // Leans the firing direction sideways by k, to the left for sign 1 and to the right for -1:
    // 0.03 is about 1.7 degrees, 0.1 about 5.7.
    auto spread = [&](float k, float sign) {
        return shot({f.x + sign * k * p.x, f.y + sign * k * p.y});
    };
    struct {
        const char *name;
        std::vector<int> powerups;
        std::vector<vec2> velocities; // in slot order
    } cases[] = {
        {"two shots", {}, {spread(0.03f, 1.f), spread(0.03f, -1.f)}},
        {"with the extra cannon",
         {POWERUP_EXTRA_CANNON},
         {spread(0.1f, 1.f), spread(0.1f, -1.f), shot(f)}},
        {"with the extra and side cannon",
         {POWERUP_EXTRA_CANNON, POWERUP_SIDE_CANNON},
         {spread(0.1f, 1.f), spread(0.1f, -1.f), shot(f), shot(p), shot({-p.x, -p.y})}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // An empty pool makes slot i hold shot i of this volley, which the comparison below relies
        // on.
        missiles_reset();
        powerup_timers_clear();
        for (int kind : c.powerups)
            ship.powerup_ticks[kind] = 100;
        ship.fire_delay = 0;
        vec2 muzzle;
        // Can be read before the tick because no movement key is held: the ship neither moves nor
        // turns while it fires, even though the shots leave diagonally.
        ship_muzzle(&muzzle);
        hold(KEY_UP);
        hold(KEY_RIGHT);
        ticks(1);
        release_all_keys();
        ASSERT_EQ(active_shots(), static_cast<int>(c.velocities.size()));
        for (size_t i = 0; i < c.velocities.size(); i++) {
            const missile *m = missile_slot(static_cast<int>(i));
            EXPECT_EQ(m->kind, MISSILE_STANDARD);
            EXPECT_TRUE(near(m->vel, c.velocities[i], 1e-5f)) << "shot " << i;
            // Fired from the gun and moved once in the same tick.
            EXPECT_TRUE(near(m->pos, {muzzle.x + m->vel.x, muzzle.y + m->vel.y}, 1e-5f))
                << "shot " << i;
        }
        ticks(3);
    }
}

// The gun is 0.32 from the centre along the nose, whose direction is (-sin, cos) of the angle. At
// 225 degrees that is 0.32 x 0.7071 = 0.2263 to the right and as much down.
TEST_F(InPlay, TheGunSitsInFrontOfTheNose) {
    struct {
        float angle;
        vec2 muzzle;
    } cases[] = {{0.f, {1.f, 2.32f}}, {90.f, {0.68f, 2.f}}, {225.f, {1.2262742f, 1.7737258f}}};
    for (const auto &c : cases) {
        ship.pos = {1.f, 2.f};
        ship.angle = c.angle;
        vec2 muzzle;
        ship_muzzle(&muzzle);
        EXPECT_TRUE(near(muzzle, c.muzzle, 1e-5f)) << c.angle;
    }
}

// The first three cases are hit at the very centre, so just one thing spares the ship in each: the
// shield, god mode or being dead already. The last has no such protection and tests the distance
// alone. The reach of 0.54 is the hit's 0.14 plus 0.4 for the ship.
TEST_F(InPlay, HitsThatDoNotDestroyTheShip) {
    struct {
        const char *name;
        int shield_ticks, god_mode, alive;
        vec2 point;
    } cases[] = {
        {"shielded", 20, 0, 1, {0.f, 0.f}},
        {"god mode", 0, 1, 1, {0.f, 0.f}},
        {"already dead", 0, 0, 0, {0.f, 0.f}},
        {"just out of reach", 0, 0, 1, {0.34f, 0.42f}}, // 0.5403 from the centre, reach 0.54
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        ship.pos = {0.f, 0.f};
        ship.alive = c.alive;
        ship.powerup_ticks[POWERUP_SHIELD] = c.shield_ticks;
        options.general->god_mode = c.god_mode;
        reset_sounds();
        ship_hit(&c.point, 0.14f);
        EXPECT_EQ(ship.alive, c.alive);
        EXPECT_FALSE(sound_started(SHIP_EXPLOSION_SOUND));
        options.general->god_mode = 0;
        ship.alive = 1;
    }
}

TEST_F(InPlay, AHitWithinReachDestroysTheShip) {
    ASSERT_TRUE(audio_device_open());
    // A ship arrives with a shield of 100 ticks, which would absorb the hit.
    drop_shield();
    ship.pos = {1.f, 1.f};
    reset_sounds();
    const vec2 point = {1.33f, 1.41f}; // 0.5263 from the ship, reach 0.54
    ship_hit(&point, 0.14f);
    EXPECT_EQ(ship.alive, 0);
    EXPECT_TRUE(sound_started(SHIP_EXPLOSION_SOUND));
    // A dead ship neither moves nor fires nor counts down its power-ups.
    ship.powerup_ticks[POWERUP_LASER] = 50;
    // Movement and fire are both held, so the unchanged position and shot count come from the ship
    // being dead and not from a lack of input.
    hold(KEY_D);
    hold(KEY_UP);
    const int fired = game_stats.shots_fired;
    ticks(1);
    EXPECT_TRUE(near(ship.pos, {1.f, 1.f}, 0.f));
    EXPECT_EQ(game_stats.shots_fired, fired);
    EXPECT_EQ(ship.powerup_ticks[POWERUP_LASER], 50);
}

// The switch overrides the timers: each kind counts as active with no ticks left. The hit lands on
// the ship's own centre, so nothing but the shield can save it.
TEST_F(InPlay, WithAllPowerupsTheShieldProtectsEvenWhenItsTimerHasRunOut) {
    options.general->all_powerups = 1;
    ship.powerup_ticks[POWERUP_SHIELD] = 0;
    for (int kind = 0; kind < NUM_POWERUP_KINDS; kind++)
        EXPECT_EQ(powerup_is_active(kind), 1) << kind;
    ship_hit(&ship.pos, 1.f);
    EXPECT_EQ(ship.alive, 1);
}

// The laser timer starts at 1 and is checked again after a second tick, to show that it stops at 0
// instead of going negative.
TEST_F(InPlay, PowerupTimersRunDownWhileTheShipLives) {
    ship.powerup_ticks[POWERUP_EXTRA_CANNON] = 3;
    ship.powerup_ticks[POWERUP_LASER] = 1;
    ticks(1);
    EXPECT_EQ(ship.powerup_ticks[POWERUP_EXTRA_CANNON], 2);
    EXPECT_EQ(ship.powerup_ticks[POWERUP_LASER], 0);
    EXPECT_EQ(powerup_is_active(POWERUP_LASER), 0);
    ticks(1);
    EXPECT_EQ(ship.powerup_ticks[POWERUP_LASER], 0);
}

// This kind takes effect at once: it leaves its timer at 0 and plays its own sound in place of the
// common pickup sound.
TEST_F(InPlay, TheExtraShipAddsALifeWithItsSound) {
    ASSERT_TRUE(audio_device_open());
    const int lives = gc.lives;
    reset_sounds();
    powerup_apply(POWERUP_EXTRA_SHIP);
    EXPECT_EQ(gc.lives, lives + 1);
    EXPECT_TRUE(sound_started(EXTRA_SHIP_SOUND));
    EXPECT_FALSE(sound_started(POWERUP_SOUND));
    EXPECT_EQ(ship.powerup_ticks[POWERUP_EXTRA_SHIP], 0);
}

TEST_F(InPlay, ATimedPowerupRestartsAtItsFullDuration) {
    struct {
        int kind, ticks;
    } cases[] = {{POWERUP_EXTRA_CANNON, 350}, {POWERUP_BOUNCY_SHOTS, 100},
                 {POWERUP_SIDE_CANNON, 350},  {POWERUP_POWER_SHOTS, 200},
                 {POWERUP_SHIELD, 150},       {POWERUP_HOMING_MISSILE, 150},
                 {POWERUP_LASER, 100}};
    for (const auto &c : cases) {
        // The leftover 37 tells a restart from an addition: extra cannon has to read 350
        // afterwards, not 387.
        ship.powerup_ticks[c.kind] = 37;
        reset_sounds();
        powerup_apply(c.kind);
        EXPECT_EQ(ship.powerup_ticks[c.kind], c.ticks) << c.kind;
        EXPECT_TRUE(sound_started(POWERUP_SOUND)) << c.kind;
    }
}

// A kind of -1 stands for no power-up. Power shots replace the normal sound, so the other of the
// two must stay silent in both cases.
TEST_F(InPlay, VolleySounds) {
    ASSERT_TRUE(audio_device_open());
    struct {
        const char *name;
        int kind, sound;
    } cases[] = {{"shots", -1, SHOT_SOUND}, {"power shots", POWERUP_POWER_SHOTS, POWER_SHOT_SOUND}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        powerup_timers_clear();
        if (c.kind >= 0)
            ship.powerup_ticks[c.kind] = 50;
        ship.fire_delay = 0;
        reset_sounds();
        hold(KEY_DOWN);
        ticks(1);
        release_all_keys();
        EXPECT_TRUE(sound_started(c.sound));
        EXPECT_FALSE(sound_started(c.sound == SHOT_SOUND ? POWER_SHOT_SOUND : SHOT_SOUND));
        ticks(3);
    }
}

TEST_F(InPlay, LaserVolleyStartsFiveBeamsAroundTheNoseAngle) {
    ASSERT_TRUE(audio_device_open());
    // Heading and angle are set together; otherwise the nose would start turning towards the old
    // heading during the tick.
    ship.angle = ship.heading = 30.f;
    ship.powerup_ticks[POWERUP_LASER] = 50;
    reset_sounds();
    hold(KEY_UP);
    ticks(1);
    EXPECT_TRUE(sound_started(LAUNCH_SOUND));
    ASSERT_EQ(active_laser_beams(), 5);
    for (int k = 0; k < 5; k++) {
        // Beams are 72 degrees apart, and their angle runs from +y towards +x, the opposite sense
        // to ship.angle. With 30 degrees the first beam's velocity is (0.2, 0.346).
        const float t = (30.f + 72.f * k) * static_cast<float>(M_PI) / 180.f;
        EXPECT_TRUE(near(laser_slot(k)->vel, {0.4f * std::sin(t), 0.4f * std::cos(t)}, 1e-5f)) << k;
    }
    // The pool is full: the next volley starts none, and plays no launch sound.
    ticks(3);
    // Cleared just before the tick on which the second volley is due, four after the first, so the
    // sounds checked belong to that volley alone.
    reset_sounds();
    ticks(1);
    EXPECT_TRUE(sound_started(SHOT_SOUND));
    EXPECT_FALSE(sound_started(LAUNCH_SOUND));
}

// Every field set here differs from what a spawn gives, so each check shows a real change, except
// the side cannon's timer, which has to survive.
TEST_F(InPlay, SpawningPutsTheShipAtTheCentreInABurst) {
    ship.pos = {3.f, -2.f};
    ship.angle = ship.heading = 120.f;
    ship.fire_delay = -7;
    ship.powerup_ticks[POWERUP_SHIELD] = 0;
    ship.powerup_ticks[POWERUP_SIDE_CANNON] = 42;
    // Leaves the spawn's own burst as the sole source of the 400 particles counted below.
    particles_clear();
    ship_spawn();
    EXPECT_TRUE(near(ship.pos, {0.f, 0.f}, 0.f));
    EXPECT_EQ(ship.angle, 0.f);
    EXPECT_EQ(ship.heading, 0.f);
    EXPECT_EQ(ship.fire_delay, 0);
    EXPECT_EQ(ship.roll, 30.f);
    EXPECT_EQ(ship.powerup_ticks[POWERUP_SHIELD], 100);
    EXPECT_EQ(ship.powerup_ticks[POWERUP_SIDE_CANNON], 42); // held over from the last ship
    EXPECT_EQ(particles_in_use(), 400);
}

TEST_F(InPlay, WithTheMouseTheShipFiresTowardsThePointer) {
    options.control_type = CONTROL_KEYBOARD_MOUSE;
    ship.pos = {-2.f, 1.f};
    driver_mouse_motion(620, 150);
    hold(KEY_UP); // the arrow keys do not fire with this control type
    ticks(1);
    EXPECT_EQ(active_shots(), 0);
    driver_mouse_button(1, 620, 150);
    ticks(1);
    driver_mouse_button(0, 620, 150);
    vec2 muzzle;
    ship_muzzle(&muzzle);
    ASSERT_EQ(active_shots(), 2);
    // The two shots straddle the line from the gun to the aim point under the pointer.
    const vec2 a = missile_slot(0)->vel;
    const vec2 b = missile_slot(1)->vel;
    // The two shots lean equally to either side, so their mean cancels the spread and leaves the
    // firing direction.
    const vec2 mean = {(a.x + b.x) / 2.f, (a.y + b.y) / 2.f};
    const vec2 to_aim = {aim_x - muzzle.x, aim_y - muzzle.y};
    EXPECT_GT(to_aim.x, 0.f); // the pointer is right of the centre and above it
    EXPECT_GT(to_aim.y, 0.f);
    // A cross product near zero means that the mean is parallel to the line to the aim point; the
    // positive dot product after the next line rules out the opposite direction.
    EXPECT_NEAR(mean.x * to_aim.y - mean.y * to_aim.x, 0.f, 1e-5f);
    EXPECT_GT(mean.x * to_aim.x + mean.y * to_aim.y, 0.f);
    // The button's release needs a pass to take effect. The control type is then put back by hand,
    // because TearDown does not reset it.
    ticks(1);
    options.control_type = CONTROL_KEYBOARD;
}

TEST_F(InPlay, TheShipSectionIsSixtyFourBytesWrittenFieldByField) {
    ship.pos = {1.5f, -2.f};
    ship.heading = 90.f;
    ship.angle = 45.f;
    ship.roll = -30.f;
    ship.fire_delay = -2;
    // Three different non-zero timers in separate places would expose a swapped or shifted field.
    const int32_t timers[8] = {350, 0, 0, 0, 17, 0, 0, 1};
    std::copy(timers, timers + 8, ship.powerup_ticks);
    ship.alive = 1;
    const std::vector<uint8_t> bytes = written_bytes(ship_dump);
    // Sixteen fields of four bytes, low byte first: 350 is 0x15E and becomes 5E 01 00 00, and -2
    // in two's complement becomes FE FF FF FF.
    const std::vector<uint8_t> expected = {
        0x00, 0x00, 0xC0, 0x3F, 0x00, 0x00, 0x00, 0xC0, // pos (1.5, -2)
        0x00, 0x00, 0xB4, 0x42,                         // heading 90
        0x00, 0x00, 0x34, 0x42,                         // angle 45
        0x00, 0x00, 0xF0, 0xC1,                         // roll -30
        0xFE, 0xFF, 0xFF, 0xFF,                         // fire delay -2
        0x5E, 0x01, 0x00, 0x00,                         // extra cannon 350
        0x00, 0x00, 0x00, 0x00,                         // bouncy shots
        0x00, 0x00, 0x00, 0x00,                         // side cannon
        0x00, 0x00, 0x00, 0x00,                         // power shots
        0x11, 0x00, 0x00, 0x00,                         // shield 17
        0x00, 0x00, 0x00, 0x00,                         // extra ship
        0x00, 0x00, 0x00, 0x00,                         // homing missiles
        0x01, 0x00, 0x00, 0x00,                         // laser 1
        0x01, 0x00, 0x00, 0x00,                         // alive
        0x00, 0x00, 0x00, 0x00,                         // reserved
    };
    EXPECT_EQ(bytes, expected);

    // Spawning overwrites the position, angles, roll and delay, so the values checked below must
    // come from the bytes. ship_restore returns how many bytes it read.
    ship_spawn();
    const ship_settings *settings = ship.settings;
    EXPECT_EQ(ship_restore(bytes.data()), 64);
    EXPECT_EQ(ship.pos.x, 1.5f);
    EXPECT_EQ(ship.pos.y, -2.f);
    EXPECT_EQ(ship.heading, 90.f);
    EXPECT_EQ(ship.angle, 45.f);
    EXPECT_EQ(ship.roll, -30.f);
    EXPECT_EQ(ship.fire_delay, -2);
    EXPECT_TRUE(std::equal(timers, timers + 8, ship.powerup_ticks));
    EXPECT_EQ(ship.alive, 1);
    // The settings pointer is not part of the section, so a restore has to leave it as it was.
    EXPECT_EQ(ship.settings, settings);
}

TEST_F(InPlay, EveryNewShipArrivesInABurst) {
    // The first ship of a game, at tic 40 of the get-ready.
    new_game();
    // Stopping one tick early and then taking a single tick pins the burst to tic 40 exactly; the
    // replacement ship below is pinned to its 100th tick in the same way.
    ticks(39);
    EXPECT_EQ(particles_in_use(), 0);
    ticks(1);
    ASSERT_EQ(ship.alive, 1);
    EXPECT_EQ(particles_in_use(), 400);

    // A ship taken from the reserve after a loss.
    ASSERT_TRUE(run_until_state(IS_IN_GAME, 100));
    drop_shield();
    ship_hit(&ship.pos, 0.1f);
    ASSERT_TRUE(run_until_state(IS_SHIP_DESTROYED, 2));
    ticks(99); // the explosion's streaks have all died by now
    EXPECT_EQ(particles_in_use(), 0);
    ticks(1);
    ASSERT_EQ(ship.alive, 1);
    EXPECT_EQ(particles_in_use(), 400);
}

TEST_F(InPlay, AClearedWaveBurstsWhereTheShipStandsBeforeItGoesBackToTheCentre) {
    ship.pos = {3.f, 2.f};
    // Setting the count to zero ends the wave without a kill, so no explosion adds particles to
    // those counted.
    gc.foes_left = 0;
    ASSERT_TRUE(run_until_state(IS_WAVE_CLEARED, 2));
    ticks(49);
    EXPECT_EQ(particles_in_use(), 0);
    ticks(1);
    ASSERT_EQ(inner_state.state, IS_WAVE_TRANSITION);
    EXPECT_TRUE(near(ship.pos, {0.f, 0.f}, 0.f));
    ASSERT_EQ(particles_in_use(), 400);
    // The ship is back at the centre by now, yet the particles must lie around (3, 2): the burst
    // has to be made before the ship is moved. Distances are compared squared, with a little room
    // for rounding.
    for (int k = 0; k < 400; k++) {
        const particle *p = particle_slot(k);
        const float dx = p->pos.x - 3.f, dy = p->pos.y - 2.f;
        EXPECT_LE(dx * dx + dy * dy, 1.3f * 1.3f + 1e-4f) << k;
    }
}

// A wave cleared with the ship against a wall bursts there. The burst's
// streaks fly out and are pulled back harder every tick, so many reach the
// wall with a direction grown far beyond a unit: each tick, every one of them
// still moves no further than its direction times its speed, and none ends
// up far outside the arena (the fixture's right wall is at x = 7, and a
// streak starts at most 1.3 from the ship).
TEST_F(InPlay, ABurstAtAWallKeepsEveryStreakWithinItsSpeed) {
    ship.pos = {6.6f, 0.f};
    gc.foes_left = 0;
    ASSERT_TRUE(run_until_state(IS_WAVE_CLEARED, 2));
    ticks(50);
    ASSERT_EQ(inner_state.state, IS_WAVE_TRANSITION);
    ASSERT_EQ(particles_in_use(), 400);
    struct before_tick {
        bool used;
        vec2 pos;
        float reach; // |dir| x speed
    };
    // One entry per slot, taken before each tick, so that a streak's step can be held against the
    // direction and speed it had when the tick began.
    std::vector<before_tick> before(MAX_PARTICLES);
    int too_far = 0, outside = 0, bounced = 0;
    float longest_excess = 0.f, furthest_x = 0.f;
    for (int t = 0; t < 60 && particles_in_use() > 0; t++) {
        for (int k = 0; k < MAX_PARTICLES; k++) {
            const particle *p = particle_slot(k);
            before[k] = {p != nullptr, p ? p->pos : vec2{},
                         p ? vec2_length(&p->dir) * p->speed : 0.f};
        }
        ticks(1);
        for (int k = 0; k < MAX_PARTICLES; k++) {
            const particle *p = particle_slot(k);
            // A streak that died in this tick, or a slot that was empty before it, has no step to
            // measure.
            if (!p || !before[k].used)
                continue;
            const vec2 step = vec2_sub(p->pos, before[k].pos);
            // Negative when the streak moved less than its reach, so only a positive excess beyond
            // rounding counts as too far.
            const float excess = vec2_length(&step) - before[k].reach;
            too_far += excess > 1e-4f;
            longest_excess = std::max(longest_excess, excess);
            // One whole unit beyond the wall at x = 7, so a streak that slightly overlaps the wall
            // is not counted.
            outside += p->pos.x >= 8.f;
            furthest_x = std::max(furthest_x, p->pos.x);
            // Counts streaks that were within 0.5 of the wall and now move away from it with a
            // direction longer than 3. Without at least one, the two checks for zero could pass
            // with nothing having met the wall.
            bounced += before[k].pos.x > 6.5f && step.x < 0.f && vec2_length(&p->dir) > 3.f;
        }
    }
    EXPECT_EQ(too_far, 0) << "steps beyond direction x speed, the longest by " << longest_excess;
    EXPECT_EQ(outside, 0) << "streaks far outside the arena, the furthest at x " << furthest_x;
    EXPECT_GT(bounced, 0) << "no streak came back off the wall with a grown direction";
}
