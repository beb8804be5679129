// The water sheet drawn per pixel: instead of thousands of small triangles
// whose corners carry the ripples' texture coordinates, two triangles over
// the arena and a small program that looks the coordinates up at every
// pixel (linearly between the grid's points, as the triangles interpolate
// them) and samples the water's texture and the environment map with them.
// The software renderer sets up and shades small triangles slowly, so this
// costs about half as much; the picture differs from the triangles' by
// fractions of a texel, which is why the sheet at a render scale of 100 %
// keeps its triangles and this serves the scaled scene.
#pragma once

#include "util/vec.h"

// The grid the coordinates belong to: side x side points, the first at
// (origin, origin) in world units, cell apart; point (k, i) at world
// (origin + k cell, origin + i cell), stored at k * side + i.
struct water_pixels_grid {
    int side;
    float origin, cell;
};

// Builds the program and the coordinates' texture; false where the driver
// cannot (no float textures, or the program does not build).
bool water_sheet_pixels_init(int side);
void water_sheet_pixels_release();
bool water_sheet_pixels_ready();
// Draws the rectangle of world points (x0, y0) to (x1, y1) with the
// coordinates given for every grid point, the water's texture (unit 0,
// tinted by colour) and the environment map laid over it as a decal (unit
// 1). The caller sets the stencil that keeps it to the arena.
void water_sheet_pixels_draw(const water_pixels_grid &grid, const vec2 *scene, const vec2 *env,
                             vec2 lower, vec2 upper, unsigned scene_texture,
                             unsigned env_texture, const float *colour);
