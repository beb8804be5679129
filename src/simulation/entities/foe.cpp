// Foes, tick by tick: the pool, the spawn groups and the spawn step, the
// movement all kinds share, hits, removal with points and power-up, the
// death effects and the foe section of the state dump. Drawing and the
// meshes are in foe_draw.cpp; the kinds' behaviours in foe_kinds.cpp.
#include "simulation/entities/foe.h"

#include "audio/audio.h"
#include "simulation/entities/arena.h"
#include "simulation/entities/powerup.h"
#include "simulation/entities/ship.h"
#include "simulation/fx/explosion.h"
#include "simulation/fx/particle.h"
#include "simulation/fx/water.h"
#include "simulation/game/in_game.h"
#include "simulation/game/levels.h"
#include "simulation/game/scoring.h"
#include "util/dump_section.h"
#include "util/fatal.h"
#include "util/le.h"
#include "util/list.h"
#include "util/rand.h"

#include <cmath>
#include <cstring>

namespace {

constexpr float TWO_PI = 2.f * static_cast<float>(M_PI);
constexpr float WALL_SPAWN_INSET = 1.5f; // radii in from a wall
constexpr float MIN_DRIFT = 0.05f;       // units per tick of a new foe
constexpr float DRIFT_RANGE = 0.05f;
constexpr float MAX_SPAWN_SPIN = 5.f;   // degrees per tick
constexpr float SPAWN_FLARE_SIZE = 3.f; // radii
constexpr int SPAWN_FLARE_TICKS = 20;
constexpr float SPAWN_DISTURBANCE = 300.f;

int duck_trail_texture = 0;
int ninja_trail_texture = 0;

// The death: particles, burst sprites, a ring, a ripple and a sound.
constexpr int DEATH_PARTICLES_MIN = 40;
constexpr int DEATH_PARTICLES_RANGE = 30;
constexpr int DEATH_PARTICLE_PALETTE = 3;
constexpr int DEATH_SPRITES_MIN = 8;
constexpr int DEATH_SPRITES_RANGE = 8;
constexpr float DEATH_SPREAD = 1.2f; // side of the square the sprites start in
constexpr int DEATH_SPRITE_TICKS_MIN = 13;
constexpr float DEATH_RING_SIZE = 0.3f;
constexpr int DEATH_RING_TICKS = 18;
constexpr float DEATH_DISTURBANCE = 1200.f;

constexpr float EXHAUST_BEHIND = 1.02f; // steps behind the mover

foe foes[MAX_FOES];
spawn_group spawn_groups[MAX_SPAWN_GROUPS];
int active_foes = 0; // foes alive after the last update

const wave *current_wave() {
    return levels[gc.cur_level]->waves[gc.cur_wave];
}

float radius_of(int type) {
    return foe_types[type].radius;
}

// (rand - 0.5, rand - 0.5) scaled to unit length; a zero vector stays zero.
vec2 random_direction() {
    const float x = rand_float() - 0.5f;
    const float y = rand_float() - 0.5f;
    vec2 d = {x, y};
    if (x != 0.f || y != 0.f)
        vec2_normalize(&d);
    return d;
}

spawn_group *free_group() {
    for (spawn_group &g : spawn_groups)
        if (g.foe_count <= 0)
            return &g;
    return nullptr;
}

void fill_group(spawn_group &g, const event &e) {
    switch (e.kind) {
    case EVENT_CIRCLE:
        g.kind = SPAWN_CIRCLE;
        break;
    case EVENT_CLUSTER:
        g.kind = SPAWN_CLUSTER;
        break;
    default:
        g.kind = SPAWN_WALL;
        break;
    }
    g.type = e.foe_type;
    g.foe_count = e.foe_count;
    g.center = e.center ? *e.center : vec2{0.f, 0.f};
    g.radius = e.radius;
    g.wall = e.wall;
    g.powerup = e.powerup_type;
}

vec2 candidate_position(const spawn_group &g) {
    const float r = radius_of(g.type);
    switch (g.kind) {
    case SPAWN_CIRCLE: {
        const float a = TWO_PI * rand_float();
        return {g.center.x + g.radius * std::cos(a), g.center.y + g.radius * std::sin(a)};
    }
    case SPAWN_CLUSTER: {
        const float x = g.center.x + (rand_float() - 0.5f) * g.radius;
        const float y = g.center.y + (rand_float() - 0.5f) * g.radius;
        return {x, y};
    }
    default: {
        const arena *a = current_arena;
        const vec2 v = a->verts[g.wall];
        const vec2 w = a->verts[(g.wall + 1) % a->num_verts];
        vec2 u = {-(w.y - v.y), w.x - v.x}; // into the arena
        const float length = vec2_length(&u);
        if (length != 0.f)
            u = vec2_scale(u, WALL_SPAWN_INSET * r / length);
        const float t = rand_float();
        return vec2_add(vec2_add(v, vec2_scale(vec2_sub(w, v), t)), u);
    }
    }
}

// A candidate inside a wall, too near the ship or too near another foe waits.
bool candidate_free(vec2 p, int type) {
    const float r = radius_of(type);
    vec2 n;
    if (arena_collide(&p, r, &n))
        return false;
    const vec2 to_ship = vec2_sub(ship.pos, p);
    const float clearance = r + SPAWN_SHIP_CLEARANCE;
    if (clearance * clearance >= vec2_length_squared(&to_ship))
        return false;
    for (const foe &k : foes) {
        if (!k.common.active)
            continue;
        const vec2 d = vec2_sub(k.common.pos, p);
        const float reach = r + radius_of(k.common.type);
        if (vec2_length_squared(&d) <= 0.5f * reach * reach)
            return false;
    }
    return true;
}

// One foe from each group with foes to release, earlier groups first, while
// fewer than limit are alive.
void release_from_groups(int limit) {
    if (active_foes >= limit)
        return;
    for (spawn_group &g : spawn_groups) {
        GAME_ASSERT(active_foes >= 0 && active_foes < limit);
        if (g.foe_count <= 0)
            continue;
        const vec2 p = candidate_position(g);
        if (!candidate_free(p, g.type))
            continue;
        foe *f = foe_spawn(g.type, &p);
        if (!f)
            continue;
        g.foe_count--;
        active_foes++;
        f->common.powerup = g.foe_count == 0 ? g.powerup : -1;
        if (active_foes >= limit)
            return;
    }
}

// A full pool is a valid section, so the bound includes it.
constexpr const char *COUNT_PROBLEM = "count >= 0 && count <= MAX_FOES";

// Every field is one 32-bit word, so a record is read word by word. A
// trail's texture is the kind's own, whatever handle the recording holds.
foe read_record(const uint8_t *record) {
    uint32_t words[FOE_RECORD_WORDS];
    for (uint32_t &w : words) {
        w = static_cast<uint32_t>(le_read_i32(record));
        record += 4;
    }
    foe f;
    std::memcpy(&f, words, sizeof words);
    if (f.common.type == FOE_EVOLVED_DUCK)
        f.kind.hunter.trail_texture = foe_duck_trail_texture();
    else if (f.common.type == FOE_NINJA)
        f.kind.hunter.trail_texture = foe_ninja_trail_texture();
    return f;
}

// The kind indexes the kind table, and a trail's counters index the trail.
const char *record_problem(const uint8_t *record) {
    const foe f = read_record(record);
    if (!(f.common.type >= 0 && f.common.type < NUM_FOE_KINDS))
        return "f.common.type >= 0 && f.common.type < NUM_FOE_KINDS";
    if (f.common.type == FOE_EVOLVED_DUCK || f.common.type == FOE_NINJA) {
        const hunter_words &h = f.kind.hunter;
        if (!(h.trail_count >= 0 && h.trail_count <= FOE_TRAIL_POINTS))
            return "h.trail_count >= 0 && h.trail_count <= FOE_TRAIL_POINTS";
        if (!(h.trail_head >= 0 && h.trail_head < FOE_TRAIL_POINTS))
            return "h.trail_head >= 0 && h.trail_head < FOE_TRAIL_POINTS";
    }
    return nullptr;
}

} // namespace

void foes_reset() {
    for (foe &f : foes)
        f.common.active = 0;
    for (spawn_group &g : spawn_groups)
        g.foe_count = 0;
    active_foes = 0;
}

void foes_release_events() {
    GAME_ASSERT(inner_state.state == IS_IN_GAME);
    for (const list_node *node = current_wave()->events->head; node; node = node->next) {
        const event *e = static_cast<const event *>(node->data);
        if (e->time != inner_state.tics)
            continue;
        if (spawn_group *g = free_group())
            fill_group(*g, *e);
    }
}

void foes_update() {
    const int limit = current_wave()->max_foes;
    for (foe &f : foes)
        if (f.common.active)
            foe_types[f.common.type].update(&f);
    active_foes = foes_active();
    // The level loader refuses a wave without a positive limit.
    if (limit > 0)
        release_from_groups(limit);
}

foe *foe_spawn(int type, const vec2 *pos) {
    foe *f = nullptr;
    for (foe &slot : foes) {
        if (!slot.common.active) {
            f = &slot;
            break;
        }
    }
    if (!f)
        return nullptr;
    foe_common &c = f->common;
    c.active = 1;
    c.pos = *pos;
    const float speed = MIN_DRIFT + DRIFT_RANGE * rand_float();
    c.vel = vec2_scale(random_direction(), speed);
    c.age = 0;
    c.type = type;
    c.angle = 0.f;
    c.spin = MAX_SPAWN_SPIN * rand_float();
    const float ax = rand_float() - 0.5f;
    const float ay = rand_float() - 0.5f;
    const float az = rand_float() - 0.5f;
    vec3 axis = {ax, ay, az};
    vec3_normalize(&axis);
    c.axis[0] = axis.x;
    c.axis[1] = axis.y;
    c.axis[2] = axis.z;
    c.powerup = -1;
    foe_types[type].on_spawn(f);
    const float r = radius_of(type);
    explosion_add(pos, SPAWN_FLARE_SIZE * r, EXPLOSION_FLARE, SPAWN_FLARE_TICKS);
    water_disturb(pos, SPAWN_DISTURBANCE);
    return f;
}

int foe_move(foe *f) {
    foe_common &c = f->common;
    const float r = radius_of(c.type);
    int bounced = 0;
    vec2 next = vec2_add(c.pos, c.vel);
    vec2 n;
    // Only a foe heading into the wall bounces: one that a dash or a push has
    // carried into or beyond it, and that is heading back in, keeps going in
    // rather than being turned out of the arena for good.
    if (arena_collide(&next, r, &n) && vec2_dot(c.vel, n) > 0.f) {
        c.vel = vec2_sub(c.vel, vec2_scale(n, 2.f * vec2_dot(c.vel, n)));
        bounced = 1;
        next = vec2_add(c.pos, c.vel);
    }
    c.pos = next;
    for (const foe &k : foes) {
        if (&k == f || !k.common.active)
            continue;
        const vec2 d = vec2_sub(k.common.pos, c.pos);
        const float d2 = vec2_length_squared(&d);
        if (r * r > d2) {
            c.vel = vec2_sub(c.vel, vec2_scale(d, 1.f / (d2 + 1.f)));
            bounced = 1;
        }
    }
    c.age++;
    c.angle += c.spin;
    return bounced;
}

void foe_award(foe *f) {
    score_kill(f->common.pos, foe_types[f->common.type].score);
}

void foe_remove(foe *f) {
    f->common.active = 0;
    if (f->common.powerup != -1)
        powerup_spawn(&f->common.pos, f->common.powerup);
    GAME_ASSERT(gc.foes_left > 0);
    gc.foes_left--;
}

void foe_explode(foe *f, float scale) {
    const vec2 pos = f->common.pos;
    const int particles = static_cast<int>(
        (static_cast<int>(rand_int(DEATH_PARTICLES_RANGE)) + DEATH_PARTICLES_MIN) * scale);
    for (int i = 0; i < particles; i++) {
        particle *p = particle_alloc();
        if (!p)
            break;
        p->lifetime = static_cast<int>(rand_int(15)) + 20;
        p->palette = DEATH_PARTICLE_PALETTE;
        p->width = 0.4f * scale * (0.6f + 0.15f * rand_float());
        p->length = 0.3f * scale * (2.8f + 0.4f * rand_float());
        p->pos = pos;
        p->dir = random_direction();
        p->speed = scale * (0.15f + 0.05f * rand_float());
        p->decay = 0.9f;
    }
    const int sprites = static_cast<int>(
        (static_cast<int>(rand_int(DEATH_SPRITES_RANGE)) + DEATH_SPRITES_MIN) * scale);
    const float g = DEATH_SPREAD * scale;
    for (int i = 0; i < sprites; i++) {
        const float x = pos.x + g * rand_float() - g / 2.f;
        const float y = pos.y + g * rand_float() - g / 2.f;
        const float size = scale * (0.2f + 0.15f * rand_float());
        const int lifetime = static_cast<int>(rand_int(4)) + DEATH_SPRITE_TICKS_MIN;
        const vec2 at = {x, y};
        explosion_add(&at, size, EXPLOSION_FIRE, lifetime);
    }
    explosion_add(&pos, DEATH_RING_SIZE * scale, EXPLOSION_RING, DEATH_RING_TICKS);
    water_disturb(&pos, DEATH_DISTURBANCE * scale);
    sound_play(SOUND_EXPLOSION_FOE);
}

int foe_hit_basic(foe *f, const vec2 *point) {
    const float r = radius_of(f->common.type);
    const vec2 d = vec2_sub(f->common.pos, *point);
    if (!(r * r > vec2_length_squared(&d)))
        return 0;
    foe_explode(f, 1.f);
    foe_remove(f);
    foe_award(f);
    return 1;
}

void foe_exhaust(vec2 pos, vec2 vel, int palette) {
    const int count = static_cast<int>(rand_int(7)) + 3;
    const vec2 origin = vec2_sub(pos, vec2_scale(vel, EXHAUST_BEHIND));
    particle_puffs(origin, count, palette, 15, 0.2f, 0.1f);
}

int foes_hit_test(const vec2 *point) {
    for (foe &f : foes)
        if (f.common.active && foe_types[f.common.type].hit(&f, point))
            return 1;
    return 0;
}

foe *foe_random() {
    foe *chosen = nullptr;
    uint32_t seen = 0;
    for (foe &f : foes) {
        if (!f.common.active)
            continue;
        // The k-th active foe replaces the choice with probability 1 / k.
        if (rand_int(++seen) == 0)
            chosen = &f;
    }
    return chosen;
}

foe *foe_nearest(const vec2 *point) {
    foe *nearest = nullptr;
    float best = 0.f;
    for (foe &f : foes) {
        if (!f.common.active)
            continue;
        const vec2 d = vec2_sub(f.common.pos, *point);
        const float distance = vec2_length_squared(&d);
        if (!nearest || distance < best) {
            nearest = &f;
            best = distance;
        }
    }
    return nearest;
}

void foes_dump(FILE *file) {
    le_write_i32(file, foes_active());
    for (const foe &f : foes) {
        if (!f.common.active)
            continue;
        // Every field is one 32-bit word, so the record goes out word by word.
        uint32_t words[FOE_RECORD_WORDS];
        std::memcpy(words, &f, sizeof words);
        for (uint32_t w : words)
            le_write_i32(file, static_cast<int32_t>(w));
    }
}

int foes_restore(const uint8_t *buffer) {
    const int32_t count = le_read_i32(buffer);
    GAME_ASSERT(count >= 0 && count <= MAX_FOES);
    const uint8_t *record = buffer + 4;
    for (int i = 0; i < MAX_FOES; i++) {
        if (i >= count) {
            foes[i].common.active = 0;
            continue;
        }
        if (const char *problem = record_problem(record))
            fatal_error("%s", problem);
        foes[i] = read_record(record);
        record += FOE_DUMP_RECORD_BYTES;
    }
    active_foes = count;
    return 4 + FOE_DUMP_RECORD_BYTES * count;
}

const char *foes_dump_check(const uint8_t *bytes, size_t available, size_t *length) {
    return dump_section_check_counted(bytes, available, FOE_DUMP_RECORD_BYTES, MAX_FOES,
                                      COUNT_PROBLEM, record_problem, length);
}

void foes_set_trail_textures(int duck, int ninja) {
    duck_trail_texture = duck;
    ninja_trail_texture = ninja;
}

int foe_duck_trail_texture() {
    return duck_trail_texture;
}

int foe_ninja_trail_texture() {
    return ninja_trail_texture;
}

foe *foe_slot(int i) {
    return &foes[i];
}

const spawn_group *spawn_group_slot(int g) {
    return &spawn_groups[g];
}

int foes_active() {
    int count = 0;
    for (const foe &f : foes)
        count += f.common.active != 0;
    return count;
}
