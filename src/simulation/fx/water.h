// The rippling water surface of the arena floor: a 64 x 64 wave simulation
// stepped once per tick, the smooth 128 x 128 heights and the texture
// coordinates derived from its slopes, and the frame that renders the
// backdrop into a square texture and draws the water sheet with it.
#pragma once

#include "util/vec.h"

#include <cstdint>
#include <cstdio>

constexpr int WATER_GRID = 64;          // cells per side of the simulation
constexpr int WATER_FINE = 128;         // points per side of the derived heights and coordinates
constexpr float WATER_HALF_SIZE = 7.2f; // world units from the centre to each edge
constexpr int WATER_DUMP_BYTES = 4104;  // minimum, maximum and one byte per cell

// Both height buffers to rest.
void water_reset();
// One simulation step and the heights and coordinates derived from it.
void water_update();
// Lowers the surface under point by amount.
void water_disturb(const vec2 *point, float amount);
void water_dump(FILE *file);
// Reads a dumped section into the simulation; returns the bytes consumed.
int water_restore(const uint8_t *buffer);

// Read-only views for the draw and for tests.
// Height buffer 0 or 1: WATER_GRID rows (world x) of WATER_GRID columns (world y).
const float *water_buffer(int index);
// The buffer that receives disturbances; after a step the other one holds the newest state.
int water_current_buffer();
// One derived height, row and column 0..WATER_FINE - 1.
float water_fine_height(int row, int column);
// Texture coordinates of the scene (unit 0) and of the environment map (unit 1), WATER_FINE x
// WATER_FINE.
const vec2 *water_scene_coords();
const vec2 *water_env_coords();
