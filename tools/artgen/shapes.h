// Outlines shared by the pictures and the models, in arena units with the
// nose along +y, so the life icon and the ship model have one silhouette.
#pragma once

#include "canvas.h"

#include <vector>

// The player ship seen from above, counter-clockwise from the nose.
const std::vector<vec2f> &shapes_ship_outline();

// p turned by an angle in radians (clockwise on a picture, whose y points down).
vec2f shapes_turn(vec2f p, float radians);

// Distance to the edges of a hexagonal lattice of cells one unit across
// (0 on an edge, about 0.43 at a cell's centre).
float shapes_hex_edge(vec2f p);
