// The particle pool: sparks, exhausts, trails and debris as short-lived
// glowing quads on the arena plane. Other modules claim a slot and fill it;
// the pool moves every particle once per tick, bouncing it off the arena
// walls, and draws them all in one additive pass, coloured from seven ramps
// that fade from a bright tint to black over each particle's life.
#pragma once

#include "util/vec.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>

constexpr int MAX_PARTICLES = 4096;
constexpr int NUM_PARTICLE_PALETTES = 7;
constexpr int PARTICLE_RAMP_SIZE = 256;
constexpr int PARTICLE_DUMP_RECORD_BYTES = 27;

struct particle {
    int32_t lifetime; // ticks
    int32_t age;      // ticks lived
    int32_t palette;  // colour ramp 0..6
    float width;      // across the direction of travel
    float length;     // along it
    vec2 pos;
    vec2 dir;    // direction of travel; need not stay a unit vector
    vec2 accel;  // added to dir every tick
    float speed; // distance per tick along dir
    float decay; // applied to speed, width and length every tick
};

// One corner of a drawn particle quad, as the vertex arrays read it.
struct particle_vertex {
    float x, y;
    uint8_t red, green, blue, unused;
    int16_t s, t;
};

static_assert(sizeof(particle_vertex) == 16, "the vertex arrays use a 16-byte stride");

// Frees every slot.
void particles_clear();
// Claims the lowest free slot with all fields zeroed; null when all are in use.
particle *particle_alloc();
int particle_is_used(const particle *p);
// count puffs of exhaust standing still around origin (up to 0.1 off in x and
// y): each lives lifetime to twice that many ticks, starts size to size +
// size_spread across and shrinks. Drops the rest when the pool is full.
void particle_puffs(vec2 origin, int count, int palette, int lifetime, float size, float size_spread);
// One tick of every particle.
void particles_update();
void particles_dump(FILE *file);
// Reads a dump section into slots 0, 1, ...; returns the bytes consumed.
int particles_restore(const uint8_t *buffer);
// Checks a dump section of at most available bytes without restoring it:
// null and its length, or why it cannot be restored.
const char *particles_dump_check(const uint8_t *bytes, size_t available, size_t *length);

// Fills the colour ramps (part of particles_init; needs no OpenGL).
void particle_ramps_build();
// The quads of every particle in slot order, four vertices each; returns the vertex count.
int particles_build_vertices(particle_vertex *out);
// For tests, tools, the benchmark and the drawing between ticks: slots in
// use, and slot k (null when free).
int particles_in_use();
particle *particle_slot(int k);
