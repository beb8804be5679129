// The player's shots and homing missiles, all in one pool: standard and
// power shots fly straight and die on walls (or bounce while the bouncy-shots
// power-up lasts), standard shots also in the first foe they hit; homing
// missiles steer towards a random foe and leave a fading ribbon trail.
#pragma once

#include "util/vec.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>

struct foe;

constexpr int MAX_MISSILES = 100;
constexpr int MAX_TRAIL_NODES = 1024;
constexpr int HOMING_MISSILE_TRAIL_SEGS = 15; // nodes of a trail; each lives this many ticks
constexpr int MAX_HOMING_IN_FLIGHT = 8;

enum missile_kind : int32_t {
    MISSILE_STANDARD = 0,
    MISSILE_POWER = 1,
    MISSILE_HOMING = 2,
};

struct trail_node {
    int32_t used;
    vec2 pos;
    trail_node *next; // the next older node, or null
};

struct missile {
    int32_t active;
    int32_t kind;
    vec2 pos;
    vec2 vel;
    float angle;       // degrees: drawing rotation of standard and power shots
    int32_t bouncy;    // bouncy shots were active when it was fired
    foe *target;       // homing only
    trail_node *trail; // homing only: the newest node
    int32_t fade;      // ticks since a homing missile died
    int32_t dying;     // a dead homing missile whose trail still fades
    int32_t hit;       // it has hit a foe, so it does not count as missed
};

// Frees every missile and trail node.
void missiles_reset();
void missiles_update();
// Fires a standard shot, or a power shot while power shots are active.
void missile_fire(const vec2 *from, const vec2 *dir);
// Launches a homing missile; 0 when eight are in flight or the pool is full.
int homing_missile_launch(const vec2 *from, const vec2 *dir);
// The shot section of the state dump: standard and power shots only.
void missiles_dump(FILE *file);
// Restores the shots as standard shots; returns the bytes consumed.
int missiles_restore(const uint8_t *buffer);
// Checks a dump section of at most available bytes without restoring it:
// null and its length, or why it cannot be restored.
const char *missiles_dump_check(const uint8_t *bytes, size_t available, size_t *length);

// For tests, tools, the benchmark and the drawing between ticks.
missile *missile_slot(int i);
// Homing missiles in flight (dying ones excluded).
int missiles_homing_in_flight();
// Nodes in a trail, from the given (newest) node.
int missile_trail_length(const trail_node *node);
