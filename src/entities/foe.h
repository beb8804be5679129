// Foes: the pool, the spawn groups that release a wave's events, the common
// movement and the shot test.
#pragma once

#include "util/vec.h"

#include <cstdint>

constexpr int MAX_FOES = 50;
constexpr int FOE_KIND_WORDS = 50;

struct foe_common {
    int32_t active;
    int32_t age;  // ticks since the foe appeared
    int32_t type; // foe kind 0..7
    vec2 pos;
    vec2 vel;
    float axis[3]; // spin axis of the model
    float angle;   // degrees about axis
    float spin;    // degrees per tick
    int32_t powerup; // kind dropped when removed, -1 for none
};

struct foe {
    foe_common common;
    int32_t kind_data[FOE_KIND_WORDS]; // owned by the foe's kind
};

static_assert(sizeof(foe) == 252, "foe records are dumped as they lie");

void foes_load();
void foes_free();
void foes_reset();
// Turns the current wave's events due at this play tick into spawn groups.
void foes_release_events();
void foes_update();
void foes_draw();
// 1 when some foe took the shot at point.
int foes_hit_test(const vec2 *point);
// A uniformly chosen active foe (one random draw per active foe), or null.
foe *foe_random();
// The active foe nearest to point, or null.
foe *foe_nearest(const vec2 *point);
