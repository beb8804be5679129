// Laser beams: a glowing head that runs straight at 0.4 units per tick,
// bounces off the walls up to 29 times and drags a 4-unit body behind it;
// everything the body touches is hit every tick. A beam lives 100 ticks and
// fades over its last five.
#pragma once

#include "util/vec.h"

#include <cstdint>

constexpr int MAX_LASER_BEAMS = 5;
constexpr int MAX_LASER_POINTS = 30; // the start and up to 29 bounce points
constexpr float LASER_SPEED = 0.4f;  // units per tick
constexpr float LASER_BODY_LENGTH = 4.f;
constexpr int LASER_TICKS = 100;
constexpr int LASER_SAMPLES = 5; // hit tests along each segment of the body, ends included

struct laser_beam {
    int32_t active;
    vec2 head;
    vec2 vel;
    int32_t num_points;
    vec2 points[MAX_LASER_POINTS]; // the start and the bounce points, oldest first
    int32_t ttl;                   // ticks left
    int32_t hit;                   // it has cut a foe, so it does not count as missed
};

void laser_reset();
void laser_update();
// Starts a beam in the first free slot; 0 when all are busy.
int laser_fire(const vec2 *from, const vec2 *dir);
// Hit-tests the first min(|b - a|, limit) of the segment from a towards b at
// five evenly spaced points; returns |b - a|.
float laser_sample(vec2 a, vec2 b, float limit);

// For tests, tools, the benchmark and the drawing between ticks.
laser_beam *laser_slot(int i);
