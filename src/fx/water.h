// The rippling water surface of the arena floor.
#pragma once

#include "util/vec.h"

void water_init();
void water_release();
void water_reset();
void water_update();
// Draws the backdrop seen through the water, and the water itself.
void water_draw();
// Lowers the surface under point by amount.
void water_disturb(const vec2 *point, float amount);
