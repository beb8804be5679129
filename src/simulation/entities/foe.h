// Foes: the pool of foe records, the spawn groups through which a wave's
// events release foes into the arena, the per-tick update of all foes, the
// movement every kind shares (wall bounce and mutual repulsion), the test of
// a shot against all foes, removal with its score, power-up drop and
// explosion, and the foe section of the state dump. What each kind does is
// in foe_kinds; drawing and the foes' resources are in foe_draw.
#pragma once

#include "simulation/entities/foe_kinds.h"
#include "util/vec.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>

struct mesh;

constexpr int MAX_FOES = 50;
constexpr int MAX_SPAWN_GROUPS = 32;
constexpr int FOE_RECORD_WORDS = 63;
constexpr int FOE_DUMP_RECORD_BYTES = 252;
constexpr float SPAWN_SHIP_CLEARANCE = 2.f; // world units beyond the foe's radius
constexpr int APPEARING_TICKS = 20;         // a new foe rises from cyan

struct foe_common {
    int32_t active;
    int32_t age;  // ticks since the foe appeared
    int32_t type; // foe kind 0..7
    vec2 pos;
    vec2 vel;        // per tick
    float axis[3];   // the axis the model spins about (unit length or zero)
    float angle;     // degrees about axis
    float spin;      // degrees per tick
    int32_t powerup; // kind dropped when removed, -1 for none
};

// 63 words: the common part, then the kind's own words.
struct foe {
    foe_common common;
    foe_kind_words kind;
};

static_assert(sizeof(foe) == FOE_RECORD_WORDS * 4, "a foe record is 63 words");

enum spawn_pattern : int32_t {
    SPAWN_WALL = 0,
    SPAWN_CIRCLE = 1,
    SPAWN_CLUSTER = 2,
};

// A wave event releasing its foes one at a time.
struct spawn_group {
    int32_t kind;      // spawn_pattern
    int32_t type;      // foe kind
    int32_t foe_count; // foes still to release; free when 0 or less
    vec2 center;
    float radius;
    int32_t wall;    // arena wall of a wall group
    int32_t powerup; // carried by the last foe, -1 for none
};

// New game: no foe, no busy spawn group.
void foes_reset();
// Turns the current wave's events due at this play tick into spawn groups.
void foes_release_events();
// Every foe's behaviour, then new foes from the spawn groups under the wave's limit.
void foes_update();
// 1 when some foe took the shot at point (the first in slot order that does).
int foes_hit_test(const vec2 *point);
// A uniformly chosen active foe (one random draw per active foe), or null.
foe *foe_random();
// The active foe nearest to point (the earlier slot on ties), or null.
foe *foe_nearest(const vec2 *point);
// The foe section of the state dump: the count, then whole records.
void foes_dump(FILE *file);
// Reads a dump section into slots 0, 1, ...; returns the bytes consumed.
int foes_restore(const uint8_t *buffer);
// Checks a dump section of at most available bytes without restoring it:
// null and its length, or why it cannot be restored.
const char *foes_dump_check(const uint8_t *bytes, size_t available, size_t *length);

// Places a foe of the given kind at pos in the first free slot, with the
// random drift, spin and axis of a new foe, its kind's own start, the flare
// and the ripple; null (and no random draw) when the pool is full. The foe
// carries no power-up.
foe *foe_spawn(int type, const vec2 *pos);

// Shared by the kinds.
// Moves by vel, bouncing off a wall it heads into and pushed by the foes it
// overlaps; ages and turns the foe. Returns 1 when it bounced or was pushed.
int foe_move(foe *f);
// The kill's points, multiplied, for the player.
void foe_award(foe *f);
// Frees the slot, drops the foe's power-up and counts it off the wave.
void foe_remove(foe *f);
// The visible and audible death, scaled by scale (1 for most kinds).
void foe_explode(foe *f, float scale);
// The hit of the kinds that die at the first hit.
int foe_hit_basic(foe *f, const vec2 *point);
// 3 to 9 puffs of exhaust behind something at pos moving by vel.
void foe_exhaust(vec2 pos, vec2 vel, int palette);

// The texture handles of the two trails, which hunters keep in their records;
// the renderer hands them over when it loads them (0 until then, and without
// a window).
void foes_set_trail_textures(int duck, int ninja);
int foe_duck_trail_texture();
int foe_ninja_trail_texture();

// For tests, tools and the benchmark.
foe *foe_slot(int i);
const spawn_group *spawn_group_slot(int g);
int foes_active();
