// Power-ups on the field: left behind by foes, they drift and bounce off the
// walls, fade out over their last 100 ticks and are collected by a live ship
// that touches them, with a floating text naming them.
#pragma once

#include "util/vec.h"

#include <cstdint>

constexpr int MAX_POWERUPS = 6;
constexpr float POWERUP_DRIFT_SPEED = 0.05f; // units per tick
constexpr int POWERUP_FADE_TICKS = 100;

struct powerup {
    int32_t active;
    int32_t kind; // 0..7
    vec2 pos;
    vec2 vel;
    int32_t ttl; // ticks left on the field
};

void powerups_reset();
void powerups_update();
// A power-up of the kind drifting off from pos; lost when all slots are busy.
void powerup_spawn(const vec2 *pos, int kind);

// For tests, tools, the benchmark and the drawing between ticks.
powerup *powerup_slot(int i);
