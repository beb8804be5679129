// The player's ship, tick by tick: movement with wall sliding, turning with
// a banking roll, the volley cadence and every weapon a volley fires, the
// power-up timers, spawning and the explosion that ends it. Drawing and the
// loading of its resources are in ship_draw.cpp.
#include "simulation/entities/ship.h"

#include "audio/audio.h"
#include "core/input.h"
#include "core/options.h"
#include "core/platform.h"
#include "core/settings.h"
#include "simulation/entities/arena.h"
#include "simulation/entities/laser.h"
#include "simulation/entities/missile.h"
#include "simulation/fx/particle.h"
#include "simulation/fx/water.h"
#include "simulation/game/in_game.h"
#include "util/le.h"
#include "util/rand.h"

#include <cmath>

// One global record holds the ship, and each tick moves it, turns the nose, fires, and then runs
// down the power-up timers. That order matters: turning follows the heading that movement has just
// set, and shots leave from a muzzle computed from the new position and angle. The same timers
// decide which weapons a volley fires and whether a hit counts, and they are asked through
// powerup_is_active. The settings must be bound before the first update, because movement reads
// its speed from them.
ship_record ship;

namespace {

constexpr float ROLL_DECAY = 0.7f;   // per tick once nose and heading agree
constexpr float ROLL_CUT_OFF = 0.1f; // degrees; below this the roll is 0
constexpr float VOLLEY_SPREAD = 0.03f;
constexpr float WIDE_VOLLEY_SPREAD = 0.1f; // with the extra cannon
constexpr int VOLLEY_DELAY = 3;            // ticks after a volley: one every 4 ticks
constexpr int POWER_VOLLEY_DELAY = 2;      // one every 3 ticks
constexpr int HOMING_PER_VOLLEY = 3;
constexpr int LASER_BEAMS_PER_VOLLEY = 5;
constexpr float LASER_ANGLE_STEP = 1.2566371f; // radians, 72 degrees
constexpr float DEGREES_PER_RADIAN = 360.f * 0.5f / static_cast<float>(M_PI);

constexpr int EXHAUST_MAX = 7;          // puffs per moving tick: 0 to 6
constexpr float EXHAUST_BEHIND = 1.02f; // steps behind the ship
constexpr float MOVE_DISTURBANCE = 50.f;
constexpr float SPAWN_DISTURBANCE = 800.f;
constexpr float EXPLOSION_DISTURBANCE = 3000.f;
constexpr int EXPLOSION_PARTICLES = 1200;
constexpr int SPAWN_PARTICLES = 400;

bool god_mode() {
    return options.general && options.general->god_mode;
}

// Left wins over right and up over down when both are held. Normalizing keeps diagonals from being
// faster: (1, 1) becomes about (0.71, 0.71).
vec2 movement_input() {
    vec2 d = {0.f, 0.f};
    if (control_bits & MOVE_LEFT)
        d.x = -1.f;
    else if (control_bits & MOVE_RIGHT)
        d.x = 1.f;
    if (control_bits & MOVE_UP)
        d.y = 1.f;
    else if (control_bits & MOVE_DOWN)
        d.y = -1.f;
    if (d.x != 0.f || d.y != 0.f)
        vec2_normalize(&d);
    return d;
}

// The direction a volley would take this tick; (0, 0) while not firing.
vec2 fire_direction() {
    vec2 f = {0.f, 0.f};
    if (options.control_type == CONTROL_KEYBOARD_MOUSE) {
        if (control_bits & MOUSE_FIRE) {
            vec2 muzzle;
            ship_muzzle(&muzzle);
            // The aim is taken from the muzzle, not the ship's centre, so shots pass through the
            // aim point. An aim exactly on the muzzle gives (0, 0), which counts as not firing.
            f = {aim_x - muzzle.x, aim_y - muzzle.y};
        }
    } else {
        if (control_bits & FIRE_LEFT)
            f.x = -1.f;
        else if (control_bits & FIRE_RIGHT)
            f.x = 1.f;
        if (control_bits & FIRE_UP)
            f.y = 1.f;
        else if (control_bits & FIRE_DOWN)
            f.y = -1.f;
    }
    if (f.x != 0.f || f.y != 0.f)
        vec2_normalize(&f);
    return f;
}

// A few puffs of exhaust behind a ship that moves from the current position to next.
void exhaust(vec2 next) {
    const int count = static_cast<int>(rand_int(EXHAUST_MAX));
    const vec2 origin = vec2_sub(ship.pos, vec2_scale(vec2_sub(next, ship.pos), EXHAUST_BEHIND));
    particle_puffs(origin, count, 3, 15, 0.3f, 0.2f);
}

void fly() {
    const vec2 input = movement_input();
    // Without input the heading stays, so the nose still finishes turning towards the last
    // direction.
    if (input.x == 0.f && input.y == 0.f)
        return;
    vec2 step = vec2_scale(input, ship.settings->speed);
    vec2 next = vec2_add(ship.pos, step);
    vec2 n;
    if (arena_collide(&next, SHIP_WALL_RADIUS, &n)) {
        // Slide: keep only the part of the step along the wall.
        const vec2 t = {-n.y, n.x};
        // Projection onto the wall: with n = (-1, 0) and a step of (0.3, 0.3), t is (0, -1), the
        // factor is -0.3 and the step becomes (0, 0.3).
        step = vec2_scale(t, vec2_dot(t, step) / vec2_dot(t, t));
        next = vec2_add(ship.pos, step);
    }
    // The slide can run into a second wall, as in a corner; then the ship stays put. Exhaust needs
    // the old position, so it comes before the assignment.
    if (!arena_collide(&next, SHIP_WALL_RADIUS, &n)) {
        exhaust(next);
        water_disturb(&next, MOVE_DISTURBANCE);
        ship.pos = next;
    }
    // Set from the input rather than the actual step, so a blocked or sliding ship still turns
    // where the player steers. Up is 0 degrees, left 90 and right -90.
    ship.heading = std::atan2(-input.x, input.y) * DEGREES_PER_RADIAN;
}

// The nose follows the heading by at most one turn step per tick, the shorter way round.
void turn() {
    const float a = angle_normalize(ship.heading);
    const float b = angle_normalize(ship.angle);
    if (a == b) {
        ship.roll *= ROLL_DECAY;
        if (std::fabs(ship.roll) < ROLL_CUT_OFF)
            ship.roll = 0.f;
        return;
    }
    const float d = a - b;
    if (std::fabs(d) <= SHIP_TURN_STEP) {
        // Snapping to the heading itself makes both normalized angles exactly equal on the next
        // tick, which is what starts the roll's decay. Stepping on instead could swing back and
        // forth around the heading.
        ship.angle = ship.heading;
        return;
    }
    // Differences beyond half a turn go the other way: from 10 to 350 degrees d is 340, so the
    // step is negative and the nose passes through 0, turning 20 degrees instead of 340.
    const float step = (d > 0.f && d < 180.f) || d <= -180.f ? SHIP_TURN_STEP : -SHIP_TURN_STEP;
    ship.roll = step > 0.f ? -SHIP_ROLL : SHIP_ROLL;
    ship.angle = angle_normalize(ship.angle + step);
}

void volley(vec2 f) {
    vec2 g;
    ship_muzzle(&g);
    // f is a unit vector and p is f turned 90 degrees to the left. Adding k times p tilts a shot
    // by about 1.7 degrees, or 5.7 with the wide spread; missile_fire rescales the length, so
    // tilted shots are no faster.
    const vec2 p = {-f.y, f.x};
    const bool extra_cannon = powerup_is_active(POWERUP_EXTRA_CANNON);
    const float k = extra_cannon ? WIDE_VOLLEY_SPREAD : VOLLEY_SPREAD;

    vec2 dir = vec2_add(f, vec2_scale(p, k));
    missile_fire(&g, &dir);
    dir = vec2_sub(f, vec2_scale(p, k));
    missile_fire(&g, &dir);
    if (extra_cannon)
        missile_fire(&g, &f);
    if (powerup_is_active(POWERUP_SIDE_CANNON)) {
        dir = p;
        missile_fire(&g, &dir);
        dir = vec2_scale(p, -1.f);
        missile_fire(&g, &dir);
    }
    if (powerup_is_active(POWERUP_HOMING_MISSILE)) {
        int launched = 0;
        for (int i = 0; i < HOMING_PER_VOLLEY; i++) {
            const float x = rand_float() - 0.5f;
            const float y = rand_float() - 0.5f;
            dir = {x, y};
            // The bitwise or does not short-circuit, so every launch is attempted, and the sound
            // plays once if at least one succeeded.
            launched |= homing_missile_launch(&g, &dir);
        }
        if (launched)
            sound_play(SOUND_FURTHER_SHOT);
    }
    if (powerup_is_active(POWERUP_LASER)) {
        int started = 0;
        // Five beams fill the whole laser pool, so while they live further volleys start none and
        // stay without the extra sound.
        for (int i = 0; i < LASER_BEAMS_PER_VOLLEY; i++) {
            const float t =
                ship.angle * 2.f * static_cast<float>(M_PI) / 360.f + i * LASER_ANGLE_STEP;
            dir = {std::sin(t), std::cos(t)};
            started |= laser_fire(&g, &dir);
        }
        if (started)
            sound_play(SOUND_FURTHER_SHOT);
    }
    sound_play(powerup_is_active(POWERUP_POWER_SHOTS) ? SOUND_POWER_SHOT : SOUND_SHOT);
}

void fire() {
    const vec2 f = fire_direction();
    // The delay runs down whether or not the trigger is held, and may go below 0, which also means
    // ready. After a volley sets it to 3, three ticks take it to 0 and the fourth fires.
    if ((f.x == 0.f && f.y == 0.f) || ship.fire_delay > 0) {
        ship.fire_delay--;
        return;
    }
    volley(f);
    ship.fire_delay = powerup_is_active(POWERUP_POWER_SHOTS) ? POWER_VOLLEY_DELAY : VOLLEY_DELAY;
}

// A streak thrown outwards from the ship: the shared part of the spawn burst
// and the explosion, with the random draws in their fixed order.
particle *radial_streak(float width_base, float decay) {
    particle *p = particle_alloc();
    if (!p)
        return nullptr;
    p->lifetime = static_cast<int>(rand_int(30)) + 30;
    p->palette = 0;
    p->width = (width_base + 0.1f * rand_float()) * 0.3f;
    p->length = (2.8f + 0.4f * rand_float()) * 0.3f;
    const float x = rand_float() - 0.5f;
    const float y = rand_float() - 0.5f;
    p->dir = {x, y};
    if (x != 0.f || y != 0.f)
        vec2_normalize(&p->dir);
    p->pos = vec2_add(ship.pos, vec2_scale(p->dir, 1.3f * rand_float()));
    p->speed = 0.2f + 0.05f * rand_float();
    p->decay = decay;
    return p;
}

} // namespace

void ship_bind_settings() {
    settings_check_ship();
    ship.settings = ship_settings_record;
}

// Only the shield timer is set; other power-up timers keep their values unless
// powerup_timers_clear is called. Heading and angle are equal, so the initial roll levels out by
// decay while the ship flies straight.
void ship_spawn() {
    ship.pos = {0.f, 0.f};
    ship.angle = ship.heading = 0.f;
    ship.alive = 1;
    ship.fire_delay = 0;
    ship.powerup_ticks[POWERUP_SHIELD] = SPAWN_SHIELD_TICKS;
    ship.roll = SHIP_ROLL;
    ship_spawn_burst();
}

void ship_spawn_burst() {
    for (int i = 0; i < SPAWN_PARTICLES; i++) {
        particle *p = radial_streak(1.6f, 0.8f);
        if (!p)
            break;
        const float ax = 0.2f * rand_float() - 0.1f;
        const float ay = 0.2f * rand_float() - 0.1f;
        // Acceleration points mostly back towards the ship, against the outward direction, with up
        // to 0.1 of jitter on each axis.
        p->accel = {-0.6f * p->dir.x + ax, -0.6f * p->dir.y + ay};
    }
    water_disturb(&ship.pos, SPAWN_DISTURBANCE);
}

void ship_update() {
    if (!ship.alive)
        return; // a dead ship's timers do not run down
    fly();
    turn();
    fire();
    // Running down after fire lets a timer at 1 still count for this tick's volley.
    for (int32_t &ticks : ship.powerup_ticks)
        if (ticks > 0)
            ticks--;
}

void ship_hit(const vec2 *point, float radius) {
    if (god_mode() || !ship.alive || powerup_is_active(POWERUP_SHIELD))
        return;
    const vec2 d = vec2_sub(ship.pos, *point);
    const float reach = radius + SHIP_HIT_RADIUS;
    // Squares are compared to avoid a root; circles that exactly touch are no hit.
    if (reach * reach > vec2_length_squared(&d))
        ship_destroy();
}

// Checks neither shield nor god mode; those protect only against ship_hit. The alive flag makes a
// second call in the same life do nothing.
void ship_destroy() {
    if (!ship.alive)
        return;
    for (int i = 0; i < EXPLOSION_PARTICLES; i++)
        if (!radial_streak(0.6f, 0.96f))
            break;
    water_disturb(&ship.pos, EXPLOSION_DISTURBANCE);
    sound_play(SOUND_EXPLOSION_SHIP);
    platform_rumble();
    ship.alive = 0;
}

// With the all_powerups option every kind reads as active whatever its timer, including the
// shield.
int powerup_is_active(int kind) {
    if (options.general && options.general->all_powerups)
        return 1;
    return ship.powerup_ticks[kind] > 0;
}

void powerup_apply(int kind) {
    if (kind == POWERUP_EXTRA_SHIP) {
        gc.lives++;
        sound_play(SOUND_EXTRA_SHIP);
    } else {
        // The timer is set, not added to, so collecting the same kind again restarts its duration.
        ship.powerup_ticks[kind] = powerup_durations[kind];
        sound_play(SOUND_POWERUP);
    }
}

void powerup_timers_clear() {
    for (int32_t &ticks : ship.powerup_ticks)
        ticks = 0;
}

// Corrects by one turn at most, so the result lies in 0 to 360 only for inputs from -360 up to
// 720; -90 becomes 270.
float angle_normalize(float a) {
    if (a < 0.f)
        return a + 360.f;
    if (a >= 360.f)
        return a - 360.f;
    return a;
}

void ship_muzzle(vec2 *out) {
    // At angle 0 this is -90 degrees, which puts the muzzle straight above the ship; at 90 it lies
    // to the left, matching the heading's convention.
    const float a = (-ship.angle - 90.f) * 2.f * static_cast<float>(M_PI) / 360.f;
    out->x = ship.pos.x + SHIP_MUZZLE_DISTANCE * std::cos(a);
    out->y = ship.pos.y - SHIP_MUZZLE_DISTANCE * std::sin(a);
}

// The order and sizes here must match the offsets in ship_restore: five floats, the fire delay at
// 20, the timers from 24, alive at 56 and reserved at 60. The settings pointer is not written, so
// a restore keeps the current binding.
void ship_dump(FILE *file) {
    le_write_f32(file, ship.pos.x);
    le_write_f32(file, ship.pos.y);
    le_write_f32(file, ship.heading);
    le_write_f32(file, ship.angle);
    le_write_f32(file, ship.roll);
    le_write_i32(file, ship.fire_delay);
    for (int32_t ticks : ship.powerup_ticks)
        le_write_i32(file, ticks);
    le_write_i32(file, ship.alive);
    le_write_i32(file, ship.reserved);
}

int ship_restore(const uint8_t *buffer) {
    ship.pos = {le_read_f32(buffer), le_read_f32(buffer + 4)};
    ship.heading = le_read_f32(buffer + 8);
    ship.angle = le_read_f32(buffer + 12);
    ship.roll = le_read_f32(buffer + 16);
    ship.fire_delay = le_read_i32(buffer + 20);
    for (int k = 0; k < NUM_POWERUP_KINDS; k++)
        ship.powerup_ticks[k] = le_read_i32(buffer + 24 + 4 * k);
    ship.alive = le_read_i32(buffer + 56);
    ship.reserved = le_read_i32(buffer + 60);
    return SHIP_DUMP_BYTES;
}
