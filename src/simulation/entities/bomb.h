// Bombs dropped by bombers: aimed at the ship where it is at the drop, they
// fly straight until a wall and destroy an unshielded ship they touch.
#pragma once

#include "util/vec.h"

#include <cstdint>

constexpr int MAX_BOMBS = 16;
constexpr float BOMB_SPEED = 0.15f; // units per tick
constexpr float BOMB_RADIUS = 0.15f;

struct bomb {
    int32_t active;
    vec2 pos;
    vec2 vel;
};

void bombs_reset();
// A bomb at pos aimed at the ship; lost when all slots are busy.
void bomb_drop(const vec2 *pos);
void bombs_update();

// For tests, tools, the benchmark and the drawing between ticks.
bomb *bomb_slot(int i);
