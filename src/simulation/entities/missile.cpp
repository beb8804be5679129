// Shots and homing missiles, tick by tick: firing, flight, walls, foes,
// steering and the trails, and the shot section of the state dump. Drawing
// and the sprites are in missile_draw.cpp.
#include "simulation/entities/missile.h"

#include "core/settings.h"
#include "simulation/entities/arena.h"
#include "simulation/entities/foe.h"
#include "simulation/entities/ship.h"
#include "simulation/fx/particle.h"
#include "simulation/game/scoring.h"
#include "util/dump_section.h"
#include "util/fatal.h"
#include "util/le.h"
#include "util/rand.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr int SHOT_DUMP_RECORD_BYTES = 12;
constexpr float DEGREES_PER_RADIAN = 360.f * 0.5f / static_cast<float>(M_PI);
constexpr float STEERING_GAIN = 1.6f;
constexpr float MAX_STEERING = 0.18f;   // radians per tick
constexpr float EXHAUST_BEHIND = 1.52f; // steps behind the missile

missile missiles[MAX_MISSILES];
trail_node trail_nodes[MAX_TRAIL_NODES];
int homing_count = 0;

missile *free_slot() {
    for (missile &m : missiles)
        if (!m.active)
            return &m;
    return nullptr;
}

// A node at pos in front of next; null when the node pool is full.
trail_node *new_trail_node(vec2 pos, trail_node *next) {
    for (trail_node &n : trail_nodes) {
        if (!n.used) {
            n = {1, pos, next};
            return &n;
        }
    }
    return nullptr;
}

vec2 with_speed(vec2 dir, float speed) {
    const float length = vec2_length(&dir);
    return length != 0.f ? vec2_scale(dir, speed / length) : dir;
}

float heading_degrees(vec2 v) {
    return std::atan2(-v.x, v.y) * DEGREES_PER_RADIAN;
}

void kill(missile &m) {
    if (m.kind == MISSILE_HOMING) {
        m.dying = 1;
        homing_count--;
    } else {
        m.active = 0;
    }
}

// A dying homing missile stays put while its trail shortens by its oldest node
// whenever that node has lived its 15 ticks.
void fade_trail(missile &m) {
    m.fade++;
    if (!m.trail) { // launched while the node pool was full: nothing to fade
        m.active = 0;
        return;
    }
    const int n = m.fade + missile_trail_length(m.trail) - 1; // age of the oldest node
    GAME_ASSERT(n <= HOMING_MISSILE_TRAIL_SEGS);
    if (n < HOMING_MISSILE_TRAIL_SEGS)
        return;
    trail_node *before = nullptr;
    trail_node *p = m.trail;
    while (p->next) {
        before = p;
        p = p->next;
    }
    GAME_ASSERT(p->next == NULL);
    p->used = 0;
    if (before) {
        before->next = nullptr;
    } else {
        m.trail = nullptr;
        m.active = 0;
    }
}

void grow_trail(missile &m, vec2 next) {
    if (trail_node *node = new_trail_node(next, m.trail))
        m.trail = node;
    int count = 1;
    for (trail_node *p = m.trail; p && p->next; p = p->next, count++) {
        if (count == HOMING_MISSILE_TRAIL_SEGS) {
            p->next->used = 0; // a 16th node is only ever one too many
            p->next = nullptr;
            break;
        }
    }
}

void homing_exhaust(const missile &m, vec2 next) {
    const int count = static_cast<int>(rand_int(7));
    const vec2 origin = vec2_sub(m.pos, vec2_scale(vec2_sub(next, m.pos), EXHAUST_BEHIND));
    particle_puffs(origin, count, 0, 10, 0.3f, 0.2f);
}

void wall_sparks(const missile &m, vec2 n) {
    const int count = static_cast<int>(rand_int(5)) + 5;
    const vec2 t = {-n.y, n.x};
    for (int i = 0; i < count; i++) {
        particle *p = particle_alloc();
        if (!p)
            break;
        p->lifetime = static_cast<int>(rand_int(5)) + 5;
        p->width = (0.2f + 0.1f * rand_float()) * 0.2f;
        p->palette = m.kind == MISSILE_STANDARD ? 0 : 4;
        p->length = (1.8f + 0.4f * rand_float()) * 0.2f;
        const float along_x = 2.5f * rand_float() - 1.25f;
        const float along_y = 2.5f * rand_float() - 1.25f;
        p->dir = {along_x * t.x - n.x, along_y * t.y - n.y};
        if (p->dir.x != 0.f || p->dir.y != 0.f)
            vec2_normalize(&p->dir);
        const float s = 0.25f + 0.02f * rand_float();
        p->speed = s;
        p->pos = vec2_add(vec2_sub(m.pos, vec2_scale(n, SHOT_WALL_RADIUS)), vec2_scale(p->dir, s));
        p->decay = 0.9f;
    }
}

// Turns the velocity towards the target by at most MAX_STEERING radians.
void steer(missile &m) {
    if (!m.target || !m.target->common.active)
        m.target = foe_random();
    if (!m.target)
        return; // no foes: fly straight
    const vec2 d = vec2_sub(m.target->common.pos, m.pos);
    vec2 u = {-d.y, d.x};
    const float distance = vec2_length(&d);
    if (distance != 0.f)
        u = vec2_scale(u, 1.f / distance);
    const float a = std::clamp(STEERING_GAIN * vec2_dot(m.vel, u), -MAX_STEERING, MAX_STEERING);
    const float c = std::cos(a);
    const float s = std::sin(a);
    m.vel = {m.vel.x * c + m.vel.y * s, m.vel.y * c - m.vel.x * s};
}

void update_missile(missile &m) {
    if (m.dying) {
        fade_trail(m);
        return;
    }
    const vec2 next = vec2_add(m.pos, m.vel);
    if (m.kind == MISSILE_HOMING) {
        grow_trail(m, next);
        homing_exhaust(m, next);
    }
    m.pos = next;

    vec2 n;
    if (arena_collide(&m.pos, SHOT_WALL_RADIUS, &n)) {
        wall_sparks(m, n);
        if (m.bouncy && powerup_is_active(POWERUP_BOUNCY_SHOTS)) {
            m.vel = vec2_sub(m.vel, vec2_scale(n, 2.f * vec2_dot(m.vel, n)));
            m.angle = heading_degrees(m.vel);
        } else {
            // Missed only if it hit nothing on its way: power shots and
            // homing missiles fly on through the foes they hit.
            if (!m.hit)
                stats_count_missed();
            kill(m);
        }
    } else if (foes_hit_test(&m.pos)) {
        m.hit = 1;
        if (m.kind == MISSILE_STANDARD)
            kill(m); // power shots and homing missiles fly on through foes
    } else if (m.kind == MISSILE_HOMING) {
        steer(m);
    }
}

} // namespace

void missiles_reset() {
    for (missile &m : missiles)
        m.active = 0;
    for (trail_node &n : trail_nodes)
        n.used = 0;
    homing_count = 0;
}

void missile_fire(const vec2 *from, const vec2 *dir) {
    missile *m = free_slot();
    if (!m)
        return;
    m->active = 1;
    m->kind = powerup_is_active(POWERUP_POWER_SHOTS) ? MISSILE_POWER : MISSILE_STANDARD;
    m->bouncy = powerup_is_active(POWERUP_BOUNCY_SHOTS);
    m->pos = *from;
    m->vel = with_speed(*dir, missile_settings_table[m->kind]->speed);
    stats_count_fired();
    m->angle = heading_degrees(m->vel);
    m->dying = 0;
    m->hit = 0;
}

int homing_missile_launch(const vec2 *from, const vec2 *dir) {
    if (homing_count >= MAX_HOMING_IN_FLIGHT)
        return 0;
    missile *m = free_slot();
    if (!m)
        return 0;
    m->active = 1;
    m->kind = MISSILE_HOMING;
    m->bouncy = 0;
    m->pos = *from;
    m->vel = with_speed(*dir, missile_settings_table[MISSILE_HOMING]->speed);
    m->target = nullptr;
    m->angle = 0.f;
    m->trail = new_trail_node(m->pos, nullptr);
    m->fade = 0;
    m->dying = 0;
    m->hit = 0;
    homing_count++;
    stats_count_fired(); // it can count as missed, so it counts as fired
    return 1;
}

void missiles_update() {
    for (missile &m : missiles)
        if (m.active)
            update_missile(m);
}

void missiles_dump(FILE *file) {
    int32_t count = 0;
    for (const missile &m : missiles)
        count += m.active && m.kind != MISSILE_HOMING;
    le_write_i32(file, count);
    for (const missile &m : missiles) {
        if (!m.active || m.kind == MISSILE_HOMING)
            continue;
        le_write_f32(file, m.pos.x);
        le_write_f32(file, m.pos.y);
        le_write_f32(file, m.angle);
    }
}

int missiles_restore(const uint8_t *buffer) {
    const int32_t count = le_read_i32(buffer);
    GAME_ASSERT(count >= 0 && count <= MAX_MISSILES);
    missiles_reset();
    const uint8_t *record = buffer + 4;
    for (int i = 0; i < count; i++, record += SHOT_DUMP_RECORD_BYTES) {
        missile &m = missiles[i];
        m = missile{};
        m.active = 1;
        m.kind = MISSILE_STANDARD;
        m.pos = {le_read_f32(record), le_read_f32(record + 4)};
        m.angle = le_read_f32(record + 8);
    }
    return 4 + SHOT_DUMP_RECORD_BYTES * count;
}

const char *missiles_dump_check(const uint8_t *bytes, size_t available, size_t *length) {
    // A pool full of shots is a valid section, so the bound includes it.
    return dump_section_check_counted(bytes, available, SHOT_DUMP_RECORD_BYTES, MAX_MISSILES,
                                      "count >= 0 && count <= MAX_MISSILES", nullptr, length);
}

missile *missile_slot(int i) {
    return &missiles[i];
}

int missiles_homing_in_flight() {
    return homing_count;
}

int missile_trail_length(const trail_node *node) {
    int count = 0;
    for (; node; node = node->next)
        count++;
    return count;
}
