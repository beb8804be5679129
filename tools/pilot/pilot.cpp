// The scripted pilot: steering by weighted pushes, aiming by projecting the
// target through the game's camera, input through the driver.
#include "pilot.h"

#include "app/driver.h"
#include "core/display.h"
#include "core/input.h"
#include "core/options.h"
#include "simulation/entities/arena.h"
#include "simulation/entities/bomb.h"
#include "simulation/entities/foe.h"
#include "simulation/entities/powerup.h"
#include "core/settings.h"
#include "simulation/entities/ship.h"
#include "simulation/game/camera.h"
#include "simulation/game/in_game.h"
#include "simulation/game/levels.h"

#include <algorithm>
#include <cmath>
#include <random>

namespace {

constexpr int MOVE_CONTROLS = 4;   // up, down, left, right: the first four controls
constexpr float DEAD_ZONE = 0.15f; // pushes weaker than this leave the ship still
constexpr float BOMB_WEIGHT = 2.f; // bombs are feared more than foes
constexpr float PICKUP_WEIGHT = 0.8f;
constexpr float CENTRE_PULL = 0.04f;               // per world unit from the centre
constexpr float LEAD_TICKS_PER_UNIT = 1.f / 0.45f; // a standard shot's flight per unit
// With no foe in the arena the pilot circles the centre, as a player moves
// about while waiting, so foes held back by the ship's nearness can appear.
constexpr float ROAM_RADIUS = 2.5f;    // world units
constexpr int ROAM_PERIOD_TICKS = 240; // one turn around the centre
constexpr float ROAM_WEIGHT = 0.6f;

struct pilot_state {
    bool on = false;
    pilot_skill skill{};
    std::mt19937 random;
    int control_type = CONTROL_KEYBOARD_MOUSE;
    int saved_control_type = 0;
    bool held[NUM_CONTROLS] = {};
    bool firing = false;
    int mouse_x = -1, mouse_y = -1;
    int wait = 0; // ticks before the next look at the arena
};

pilot_state pilot;

// Uniform in [-1, 1], from the pilot's own generator only.
float signed_unit() {
    return static_cast<float>(pilot.random() >> 8) / static_cast<float>(1u << 23) - 1.f;
}

vec2 unit(vec2 v) {
    const float length = vec2_length(&v);
    return length > 0.f ? vec2_scale(v, 1.f / length) : vec2{0.f, 0.f};
}

float distance(vec2 a, vec2 b) {
    const vec2 d = vec2_sub(a, b);
    return vec2_length(&d);
}

// Away from what is within reach, harder the nearer it is.
vec2 push_away(vec2 from, vec2 threat, float reach, float weight) {
    const vec2 d = vec2_sub(from, threat);
    const float distance = vec2_length(&d);
    if (distance >= reach)
        return {0.f, 0.f};
    if (distance == 0.f)
        return {weight, 0.f};
    return vec2_scale(d, weight * (reach - distance) / (reach * distance));
}

// Off the line of a bomb that is coming closer: a bomb flies straight, so
// stepping aside beats running ahead of it. Harder the nearer it is.
vec2 dodge(vec2 from, const bomb *b, float reach) {
    const vec2 d = vec2_sub(from, b->pos);
    const float distance = vec2_length(&d);
    if (distance >= reach || vec2_dot(d, b->vel) <= 0.f)
        return {0.f, 0.f};
    const vec2 course = unit(b->vel);
    vec2 side = vec2_sub(d, vec2_scale(course, vec2_dot(d, course)));
    if (vec2_length(&side) < 1e-3f) {
        // Dead on its line: step to the side nearer the centre.
        side = {-course.y, course.x};
        if (vec2_dot(side, from) > 0.f)
            side = vec2_scale(side, -1.f);
    }
    return vec2_scale(unit(side), BOMB_WEIGHT * (reach - distance) / reach);
}

vec2 roam_point() {
    const float a = 2.f * static_cast<float>(M_PI) *
                    static_cast<float>(gc.tics % ROAM_PERIOD_TICKS) / ROAM_PERIOD_TICKS;
    return {ROAM_RADIUS * std::cos(a), ROAM_RADIUS * std::sin(a)};
}

vec2 steering() {
    const vec2 at = ship.pos;
    vec2 v = foes_active() ? vec2_scale(at, -CENTRE_PULL)
                           : vec2_scale(unit(vec2_sub(roam_point(), at)), ROAM_WEIGHT);
    // The threats in reach, nearest first; the pilot heeds only the first few.
    struct threat {
        float distance; // from the ship to the threat's edge
        vec2 push;
    };
    threat threats[MAX_FOES + MAX_BOMBS];
    int count = 0;
    for (int i = 0; i < MAX_FOES; i++) {
        const foe *f = foe_slot(i);
        if (!f->common.active)
            continue;
        const float radius = foe_types[f->common.type].radius;
        const vec2 push = push_away(at, f->common.pos, pilot.skill.threat_radius + radius, 1.f);
        if (push.x != 0.f || push.y != 0.f)
            threats[count++] = {distance(at, f->common.pos) - radius, push};
    }
    for (int i = 0; i < MAX_BOMBS; i++) {
        const bomb *b = bomb_slot(i);
        if (!b->active)
            continue;
        const vec2 push = dodge(at, b, pilot.skill.threat_radius);
        if (push.x != 0.f || push.y != 0.f)
            threats[count++] = {distance(at, b->pos), push};
    }
    std::stable_sort(threats, threats + count,
                     [](const threat &a, const threat &b) { return a.distance < b.distance; });
    const int heeded =
        pilot.skill.threats_heeded > 0 ? std::min(count, pilot.skill.threats_heeded) : count;
    for (int i = 0; i < heeded; i++)
        v = vec2_add(v, threats[i].push);
    // Walls: each pushes inwards once the ship is within the margin.
    const arena *a = current_arena;
    for (int i = 0; i < a->num_verts; i++) {
        const vec2 p = a->verts[i];
        const vec2 q = a->verts[(i + 1) % a->num_verts];
        const vec2 outward = unit({q.y - p.y, -(q.x - p.x)});
        const float inside = -vec2_dot(vec2_sub(at, p), outward);
        if (inside < pilot.skill.wall_margin)
            v = vec2_sub(v, vec2_scale(outward, (pilot.skill.wall_margin - inside) /
                                                    pilot.skill.wall_margin));
    }
    // The nearest power-up in reach.
    const powerup *best = nullptr;
    float best_distance = pilot.skill.pickup_reach;
    for (int i = 0; i < MAX_POWERUPS; i++) {
        const powerup *p = powerup_slot(i);
        if (!p->active)
            continue;
        const vec2 d = vec2_sub(p->pos, at);
        const float distance = vec2_length(&d);
        if (distance < best_distance) {
            best = p;
            best_distance = distance;
        }
    }
    if (best)
        v = vec2_add(v, vec2_scale(unit(vec2_sub(best->pos, at)), PICKUP_WEIGHT));
    return v;
}

// The pad's axes as the held controls push them: each control's pad
// direction is an axis pushed fully one way (an even bit positive, an odd
// one negative).
void push_pad_axes() {
    int16_t axes[NUM_PAD_AXES] = {};
    for (int i = 0; i < NUM_CONTROLS; i++) {
        const int bit = options.pad_sticks[i];
        if (pilot.held[i] && bit >= 0 && bit < NUM_PAD_BITS)
            axes[bit / 2] = bit % 2 ? INT16_MIN : INT16_MAX;
    }
    driver_set_pad_axes(axes, NUM_PAD_AXES);
}

// Holds or lets go of control i: its key, or with Dual Analog its stick direction.
void set_key(int control, bool down) {
    if (pilot.held[control] == down)
        return;
    pilot.held[control] = down;
    if (pilot.control_type == CONTROL_DUAL_ANALOG) {
        push_pad_axes();
        return;
    }
    const int key = options.pad_keysyms[control];
    if (down)
        driver_key_down(key);
    else
        driver_key_up(key);
}

// The eight directions of four controls (up, down, left, right from first),
// from the wanted direction.
void point(vec2 v, int first) {
    bool up = false, down = false, left = false, right = false;
    if (vec2_length(&v) >= DEAD_ZONE) {
        const float a = std::atan2(v.y, v.x);
        const int octant = static_cast<int>(std::lround(a / (static_cast<float>(M_PI) / 4.f))) & 7;
        // Octant 0 is +x, counting anticlockwise.
        right = octant == 0 || octant == 1 || octant == 7;
        up = octant == 1 || octant == 2 || octant == 3;
        left = octant == 3 || octant == 4 || octant == 5;
        down = octant == 5 || octant == 6 || octant == 7;
    }
    set_key(first, up);
    set_key(first + 1, down);
    set_key(first + 2, left);
    set_key(first + 3, right);
}

void fly(vec2 v) {
    point(v, 0);
}

// Where a point of the arena plane appears in the window, through the
// camera as it stands.
bool window_position(vec2 p, int *x, int *y) {
    double wx, wy;
    if (!camera_window_position(p, &wx, &wy))
        return false;
    *x = std::clamp(static_cast<int>(std::lround(wx)), 0, screen_width - 1);
    *y = std::clamp(screen_height - 1 - static_cast<int>(std::lround(wy)), 0, screen_height - 1);
    return true;
}

const foe *nearest_foe() {
    return foe_nearest(&ship.pos);
}

void aim_and_fire() {
    const bool mouse = pilot.control_type == CONTROL_KEYBOARD_MOUSE;
    const foe *target = ship.alive ? nearest_foe() : nullptr;
    if (!target) {
        if (!mouse)
            point({0.f, 0.f}, MOVE_CONTROLS);
        else if (pilot.firing)
            driver_mouse_button(0, std::max(pilot.mouse_x, 0), std::max(pilot.mouse_y, 0));
        pilot.firing = false;
        return;
    }
    // Lead the target by the shot's flight time, then miss by a little.
    const vec2 to = vec2_sub(target->common.pos, ship.pos);
    const float lead = vec2_length(&to) * LEAD_TICKS_PER_UNIT;
    const vec2 aim =
        vec2_sub(vec2_add(target->common.pos, vec2_scale(target->common.vel, lead)), ship.pos);
    const float error = pilot.skill.aim_error * signed_unit();
    const float c = std::cos(error), s = std::sin(error);
    const vec2 turned = {aim.x * c - aim.y * s, aim.x * s + aim.y * c};
    if (!mouse) {
        // The fire keys or the firing stick: the nearest of eight directions.
        point(turned, MOVE_CONTROLS);
        pilot.firing = true;
        return;
    }
    int x, y;
    if (!window_position(vec2_add(ship.pos, turned), &x, &y))
        return;
    if (x != pilot.mouse_x || y != pilot.mouse_y) {
        driver_mouse_motion(x, y);
        pilot.mouse_x = x;
        pilot.mouse_y = y;
    }
    if (!pilot.firing) {
        driver_mouse_button(1, x, y);
        pilot.firing = true;
    }
}

} // namespace

void pilot_start(uint32_t seed, const pilot_skill *skill, int control_type) {
    pilot = pilot_state{};
    pilot.on = true;
    pilot.skill = *skill;
    pilot.random.seed(seed);
    pilot.control_type = control_type;
    pilot.saved_control_type = options.control_type;
    options.control_type = control_type;
}

void pilot_step() {
    if (!pilot.on)
        return;
    if (pilot.wait > 0) {
        pilot.wait--;
        return;
    }
    pilot.wait = std::max(pilot.skill.reaction_ticks, 1) - 1;
    if (!ship.alive || !current_arena) {
        fly({0.f, 0.f});
        aim_and_fire();
        return;
    }
    fly(steering());
    aim_and_fire();
}

void pilot_stop() {
    if (!pilot.on)
        return;
    fly({0.f, 0.f});
    if (pilot.control_type != CONTROL_KEYBOARD_MOUSE)
        point({0.f, 0.f}, MOVE_CONTROLS);
    else if (pilot.firing)
        driver_mouse_button(0, std::max(pilot.mouse_x, 0), std::max(pilot.mouse_y, 0));
    options.control_type = pilot.saved_control_type;
    pilot.on = false;
}
