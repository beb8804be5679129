// The part of the window a drawing pass can still change, so that small
// pieces of a mesh that would land wholly outside it can be left out: a
// rectangle of window pixels, less a convex hole (the arena, where the
// stencil keeps the backdrop out). Everything is visible unless a pass says
// otherwise; leaving pieces out then changes no pixel.
#pragma once

#include "util/vec.h"

struct visible_rectangle {
    int x, y, width, height; // window pixels, from the bottom left
};

// From now on only the rectangle, less the hole (window points, counter-
// clockwise or clockwise; none when hole_points is 0), is visible.
void visible_area_set(const visible_rectangle &rectangle, const vec2 *hole, int hole_points);
// Everything visible again.
void visible_area_clear();
// Whether passes may limit the visible area at all (on unless turned off):
// a frame must come out the same either way.
void visible_area_allow(bool allowed);
// Where a point (in the current modelview's coordinates) lands in the
// window; false when it lies behind the eye.
bool visible_area_window_point(const vec3 &point, vec2 *window);
// Whether a sphere (centre in the current modelview's coordinates) lands
// wholly outside the visible area under the current matrices and viewport.
// When that cannot be told (the sphere reaches behind the eye), it does not.
bool visible_area_misses(const vec3 &centre, float radius);
