// Laser beams bouncing through the arena.
#pragma once

#include "util/vec.h"

void laser_load();
void laser_reset();
void laser_update();
void laser_draw();
// Starts a beam; 0 when none could start.
int laser_fire(const vec2 *from, const vec2 *dir);
