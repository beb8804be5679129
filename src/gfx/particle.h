// The particle pool: exhausts, bursts and trails.
#pragma once

#include "util/vec.h"

struct particle {
    int lifetime; // ticks
    int age;      // ticks lived so far
    int palette;  // colour ramp, 0 to 6
    float width, length;
    vec2 pos, dir, accel;
    float speed; // per tick along dir
    float decay; // per tick, on speed, width and length
};

void particles_init();
void particles_clear();
// The lowest free slot, zeroed, or null when the pool is full.
particle *particle_alloc();
void particles_update();
void particles_draw();
