// The water sheet's triangles: the fine grid of points where the ripples
// need it, and blocks of two by two cells drawn as fewer, larger triangles
// where the texture coordinates vary so evenly that the larger triangles
// give the same picture.
#pragma once

#include "util/vec.h"

#include <cstdint>

// The cells to cover: strip k runs along world y between grid rows k and
// k + 1, and cell i of a strip between grid columns i and i + 1. Where
// strip_first and strip_last are given (indexed by strip), a strip covers
// only its own cells among first_cell to last_cell; none when first > last.
struct water_sheet_cells {
    int first_strip, last_strip;
    int first_cell, last_cell;
    const int16_t *strip_first = nullptr, *strip_last = nullptr;
};

// How far, in texels, a coordinate may stray from the fine grid's. Scene
// coordinates are measured on the water's texture, environment coordinates
// on the environment map.
struct water_sheet_tolerance {
    float scene_texels_per_unit, env_texels_per_unit;
    float texels;
};

// The most indices water_sheet_build can write.
constexpr int WATER_SHEET_MAX_INDICES = 6 * 127 * 126;

// Writes into indices the triangles (three indices each into the side x
// side points, row after row) that cover the cells exactly once, and returns
// how many indices it wrote. A cell drawn fine is cut along the same diagonal
// as a strip of the grid cuts it. A block of four cells is drawn coarse when
// its corners' coordinates, interpolated, stray at none of its other points
// by more than the tolerance; beside a block drawn fine, a coarse block keeps
// the point in the middle of their common edge, so no edge ends in the middle
// of another.
int water_sheet_build(const vec2 *scene, const vec2 *env, int side, const water_sheet_cells &cells,
                      const water_sheet_tolerance &tolerance, uint16_t *indices);

// The square grid the sheet is drawn on: its first point's coordinate on
// both axes and the world units between points.
struct water_sheet_grid {
    float origin, cell;
    int strips, cells_per_strip;
};

// For every strip, the cells whose squares a convex polygon (world x along
// the strips' order, world y along a strip) touches, one more cell on every
// side and clamped to the grid: first[k] > last[k] for a strip it misses.
void water_sheet_polygon_cells(const vec2 *polygon, int points, const water_sheet_grid &grid,
                               int16_t *first, int16_t *last);
