// The eight kinds' behaviours, tick by tick: how each moves, what a hit does
// to it and how it starts; and the kind table that binds them with each
// kind's size, speed and score. Drawing is in foe_kinds_draw.cpp.
#include "simulation/entities/foe_kinds.h"

#include "simulation/entities/bomb.h"
#include "simulation/entities/foe.h"
#include "simulation/entities/ship.h"
#include "simulation/game/in_game.h"
#include "util/rand.h"

#include <cmath>

namespace {

constexpr float DEGREES_PER_RADIAN = 180.f / static_cast<float>(M_PI);

// Jarheads.
constexpr float JARHEAD_PULL = 0.0003f;   // of the offset to the ship, per tick
constexpr float SPIN_SPEED_LIMIT = 0.22f; // units per tick while spinning
constexpr float JARHEAD_RECOIL = 0.1f;    // of the ship's position vector
constexpr float JARHEAD_PUSH = 0.02f;     // units per tick
constexpr float SPIN_FACTOR_AT_HIT = -4.f;
constexpr float SPIN_TURN_MIN = 0.2f; // radians per tick
constexpr float SPIN_TURN_RANGE = 0.2f;
constexpr int SPIN_EXHAUST_PALETTE = 3;
constexpr int BOMB_CHANCE = 20; // one tick in this many drops a due bomb

// Brutes.
constexpr float BRUTE_PULL = 0.004f;
constexpr float BRUTE_DAMPING = 0.7f;
constexpr float BRUTE_SPIN_LIMIT = 5.f;   // degrees per tick above which the spin decays
constexpr float BRUTE_KNOCK_BACK = 0.3f;  // units per tick
constexpr float BRUTE_KNOCK_SPREAD = 5.f; // sideways share, -2.5 to 2.5
constexpr float BRUTE_DEATH_SCALE = 1.3f;

// Evolved ducks and ninjas.
constexpr float EVOLVED_TURN_RATE = 0.05f; // radians per tick
constexpr float NINJA_TURN_RATE = 0.01f;
constexpr float HUNTER_START_SLOWDOWN = 0.1f;
constexpr float SLOW_DOWN = 0.99f; // while the ship is to the left
constexpr float SPEED_UP = 1.2f;   // while it is to the right
constexpr float STEERING_GAIN = 1.6f;
constexpr float NINJA_RECOIL = 0.15f;
constexpr float NINJA_PUSH = 0.03f;
constexpr float NINJA_SPIN_DECAY = 0.8f;
constexpr float NINJA_DASH_SPEED = 2.f; // units in the tick after the spin
constexpr int NINJA_EXHAUST_PALETTE = 2;

vec2 rotated(vec2 v, float t) {
    const float c = std::cos(t);
    const float s = std::sin(t);
    return {v.x * c + v.y * s, v.y * c - v.x * s};
}

void limit_speed(foe *f, float limit) {
    vec2 &v = f->common.vel;
    const float length_squared = vec2_length_squared(&v);
    if (length_squared > limit * limit)
        v = vec2_scale(v, limit / std::sqrt(length_squared));
}

// Unit length; a zero vector stays zero.
vec2 direction(vec2 v) {
    if (v.x != 0.f || v.y != 0.f)
        vec2_normalize(&v);
    return v;
}

bool within(const foe *f, const vec2 *point, float r) {
    const vec2 d = vec2_sub(f->common.pos, *point);
    return r * r > vec2_length_squared(&d);
}

const foe_type &type_of(const foe *f) {
    return foe_types[f->common.type];
}

void hurt_ship(foe *f, float radius) {
    ship_hit(&f->common.pos, radius);
}

// A turn of 0.2 to 0.4 radians per tick, either way.
float random_spin_turn() {
    float turn = SPIN_TURN_MIN + SPIN_TURN_RANGE * rand_float();
    if (rand_int(2) != 0)
        turn = -turn;
    return turn;
}

// The out-of-control flight of a hit jarhead or ninja.
void spin_out(foe *f, vec2 push, float turn, int palette) {
    foe_move(f);
    f->common.vel = vec2_add(rotated(f->common.vel, turn), push);
    limit_speed(f, SPIN_SPEED_LIMIT);
    foe_exhaust(f->common.pos, f->common.vel, palette);
}

// Ducks drift where they were sent, bouncing off walls and each other.
void duck_update(foe *f) {
    foe_move(f);
    hurt_ship(f, type_of(f).radius);
    limit_speed(f, type_of(f).speed);
}

void no_start(foe *) {}

void jarhead_spawn(foe *f) {
    f->kind.jarhead.hit_state = JARHEAD_CHASING;
    f->common.vel = {0.f, 0.f};
}

void jarhead_update(foe *f) {
    jarhead_words &j = f->kind.jarhead;
    if (j.hit_state == JARHEAD_CHASING) {
        const vec2 to_ship = vec2_sub(ship.pos, f->common.pos);
        f->common.vel = vec2_add(f->common.vel, vec2_scale(to_ship, JARHEAD_PULL));
        foe_move(f);
        hurt_ship(f, type_of(f).radius);
        limit_speed(f, type_of(f).speed);
        return;
    }
    if (--j.countdown <= 0) {
        // The burst gives no points: they were given at the hit.
        foe_explode(f, 1.f);
        foe_remove(f);
        return;
    }
    spin_out(f, j.push, j.turn, SPIN_EXHAUST_PALETTE);
}

int jarhead_hit(foe *f, const vec2 *point) {
    if (!within(f, point, type_of(f).radius))
        return 0;
    jarhead_words &j = f->kind.jarhead;
    if (j.hit_state == JARHEAD_SPINNING)
        return 1; // the shot is stopped and nothing else happens
    if (rand_int(3) != 0) {
        j.hit_state = JARHEAD_SPINNING;
        f->common.vel = vec2_sub(f->common.vel, vec2_scale(ship.pos, JARHEAD_RECOIL));
        j.push = vec2_scale(direction(f->common.vel), JARHEAD_PUSH);
        j.countdown = JARHEAD_BURST_TICKS;
        f->common.spin *= SPIN_FACTOR_AT_HIT;
        j.turn = random_spin_turn();
    } else {
        foe_explode(f, 1.f);
        foe_remove(f);
    }
    foe_award(f);
    return 1;
}

void bomber_spawn(foe *f) {
    jarhead_spawn(f);
    f->kind.jarhead.bomb_ticks = 0;
}

void bomber_update(foe *f) {
    jarhead_update(f);
    jarhead_words &j = f->kind.jarhead;
    if (j.hit_state != JARHEAD_CHASING)
        return;
    if (j.bomb_ticks <= BOMBER_QUIET_TICKS || rand_int(BOMB_CHANCE) != 0) {
        j.bomb_ticks++;
    } else {
        bomb_drop(&f->common.pos);
        j.bomb_ticks = 0;
    }
}

void brute_spawn(foe *f) {
    f->kind.brute.hit_points = BRUTE_HIT_POINTS;
    f->kind.brute.last_hit_tick = -1;
}

void brute_update(foe *f) {
    foe_common &c = f->common;
    c.vel = vec2_add(c.vel, vec2_scale(vec2_sub(ship.pos, c.pos), BRUTE_PULL));
    foe_move(f);
    // The brute's 0.8 keeps walls and other foes away; it hurts like a small foe.
    hurt_ship(f, SMALL_FOE_RADIUS);
    c.vel = vec2_scale(c.vel, BRUTE_DAMPING);
    if (c.spin > BRUTE_SPIN_LIMIT)
        c.spin *= BRUTE_DAMPING;
    if (foe_kinds_brute_recently_hit(f))
        foe_exhaust(c.pos, c.vel, SPIN_EXHAUST_PALETTE);
}

int brute_hit(foe *f, const vec2 *point) {
    if (!within(f, point, SMALL_FOE_RADIUS))
        return 0;
    brute_words &b = f->kind.brute;
    if (--b.hit_points <= 0) {
        foe_explode(f, BRUTE_DEATH_SCALE);
        foe_remove(f);
        foe_award(f);
        return 1;
    }
    b.last_hit_tick = gc.tics;
    // Knocked away from the ship, up to about 68 degrees to either side.
    const vec2 d = direction(vec2_sub(f->common.pos, ship.pos));
    const vec2 p = {-d.y, d.x};
    const float k = BRUTE_KNOCK_SPREAD * (rand_float() - 0.5f);
    const vec2 knock = direction(vec2_add(d, vec2_scale(p, k)));
    f->common.vel = vec2_add(f->common.vel, vec2_scale(knock, BRUTE_KNOCK_BACK));
    f->common.spin *= 2.f;
    return 1;
}

// The model faces its direction of travel.
void face_travel(foe *f) {
    const vec2 v = f->common.vel;
    f->common.angle = std::atan2(-v.x, v.y) * DEGREES_PER_RADIAN + 180.f;
}

void evolved_duck_spawn(foe *f) {
    hunter_words &h = f->kind.hunter;
    h.trail_count = 1;
    h.trail_head = 0;
    h.trail[0] = f->common.pos;
    h.trail_texture = foe_duck_trail_texture();
    h.turn_rate = EVOLVED_TURN_RATE;
    f->common.vel = vec2_scale(f->common.vel, HUNTER_START_SLOWDOWN);
    face_travel(f);
}

void evolved_duck_update(foe *f) {
    foe_common &c = f->common;
    hunter_words &h = f->kind.hunter;
    if (foe_move(f)) {
        h.trail_count = 0; // a bump costs the whole trail
    } else {
        if (h.trail_count < FOE_TRAIL_POINTS)
            h.trail_count++;
        h.trail_head = (h.trail_head + 1) % FOE_TRAIL_POINTS;
        h.trail[h.trail_head] = c.pos;
    }
    hurt_ship(f, type_of(f).radius);

    const vec2 d = direction(vec2_sub(ship.pos, c.pos));
    const bool left = c.vel.x * d.y - c.vel.y * d.x > 0.f; // the ship is to the left
    c.vel = vec2_scale(c.vel, left ? SLOW_DOWN : SPEED_UP);
    const float a = STEERING_GAIN * (c.vel.y * d.x - c.vel.x * d.y);
    const float t = left ? -h.turn_rate : std::fmin(a, h.turn_rate);
    c.vel = rotated(c.vel, t);
    limit_speed(f, type_of(f).speed);
    // Kept in the record by the tick, so a game plays the same drawn or not
    // (the ninja's dash leaves along it).
    face_travel(f);
}

void ninja_spawn(foe *f) {
    hunter_words &h = f->kind.hunter;
    h.mode = NINJA_HUNTING;
    h.hit_points = NINJA_HIT_POINTS;
    evolved_duck_spawn(f);
    h.trail_texture = foe_ninja_trail_texture();
    h.turn_rate = NINJA_TURN_RATE;
    f->common.axis[0] = 0.f;
    f->common.axis[1] = 0.f;
    f->common.axis[2] = 1.f;
}

void ninja_update(foe *f) {
    hunter_words &h = f->kind.hunter;
    if (h.mode == NINJA_HUNTING) {
        evolved_duck_update(f);
        return;
    }
    if (--h.countdown <= 0) {
        // The dash: the next hunting tick moves the ninja by this much before
        // its speed is limited again.
        const float a = (270.f - f->common.angle + 180.f) * 2.f * static_cast<float>(M_PI) / 360.f;
        f->common.vel = {NINJA_DASH_SPEED * std::cos(a), NINJA_DASH_SPEED * std::sin(a)};
        h.trail_count = 0;
        h.mode = NINJA_HUNTING;
        return;
    }
    spin_out(f, h.push, h.turn, NINJA_EXHAUST_PALETTE);
    f->common.spin *= NINJA_SPIN_DECAY;
}

int ninja_hit(foe *f, const vec2 *point) {
    if (!within(f, point, SMALL_FOE_RADIUS))
        return 0;
    hunter_words &h = f->kind.hunter;
    if (--h.hit_points <= 0) {
        foe_explode(f, 1.f);
        foe_remove(f);
        foe_award(f);
        return 1;
    }
    // Every hit, also one while spinning, starts a new spin; no points.
    h.mode = NINJA_SPINNING;
    f->common.vel = vec2_sub(f->common.vel, vec2_scale(ship.pos, NINJA_RECOIL));
    h.push = vec2_scale(direction(f->common.vel), NINJA_PUSH);
    h.countdown = NINJA_SPIN_TICKS;
    f->common.spin *= SPIN_FACTOR_AT_HIT;
    h.turn = random_spin_turn();
    return 1;
}

} // namespace

const foe_type foe_types[NUM_FOE_KINDS] = {
    {0.4f, 0.07f, 25, duck_update, foe_hit_basic, no_start},
    {0.4f, 0.065f, 35, jarhead_update, jarhead_hit, jarhead_spawn},
    {0.8f, 0.06f, 110, brute_update, brute_hit, brute_spawn},
    {0.4f, 0.18f, 65, evolved_duck_update, foe_hit_basic, evolved_duck_spawn},
    {0.4f, 0.2f, 95, ninja_update, ninja_hit, ninja_spawn},
    {0.4f, 0.085f, 30, duck_update, foe_hit_basic, no_start},
    {0.4f, 0.12f, 35, jarhead_update, jarhead_hit, jarhead_spawn},
    {0.4f, 0.065f, 70, bomber_update, jarhead_hit, bomber_spawn},
};

int foe_kinds_brute_recently_hit(const foe *f) {
    const int last = f->kind.brute.last_hit_tick;
    return last != -1 && gc.tics - last <= BRUTE_FLASH_TICKS;
}

float foe_kinds_trail_brightness(const foe *f) {
    const float s = vec2_length(&f->common.vel);
    const float h = type_of(f).speed / 2.f;
    return s >= h ? (s - h) / h : 0.f;
}
