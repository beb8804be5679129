// The player's shots and homing missiles.
#pragma once

#include "util/vec.h"

void missiles_load();
void missiles_reset();
void missiles_update();
void missiles_draw();
// Fires a shot from a point in a direction.
void missile_fire(const vec2 *from, const vec2 *dir);
// Launches a homing missile; 0 when none could be launched.
int homing_missile_launch(const vec2 *from, const vec2 *dir);
