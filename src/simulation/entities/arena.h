// The walls of the current wave's arena: the one wall test every moving thing
// uses, the glowing border strip, the filled polygon and the border textures.
#pragma once

#include "util/vec.h"

struct arena;

constexpr int NUM_BORDER_STYLES = 4;

// Radii the callers test against the walls with.
constexpr float SHIP_WALL_RADIUS = 0.3f;
constexpr float SHOT_WALL_RADIUS = 0.15f;
constexpr float POWERUP_WALL_RADIUS = 0.4f;
constexpr float PARTICLE_WALL_RADIUS = 0.2f;

void arena_reset();
// Tests a circle against the walls of the current arena, edge by edge in
// order; on the first edge it touches (strictly closer than radius, or
// beyond) writes that edge's unit outward normal and returns 1.
int arena_collide(const vec2 *point, float radius, vec2 *normal);
// The same test against any arena.
int arena_collide_with(const arena *a, const vec2 *point, float radius, vec2 *normal);
