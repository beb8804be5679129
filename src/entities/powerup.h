// Power-ups dropped by foes and collected by the ship.
#pragma once

#include "util/vec.h"

void powerups_load();
void powerups_reset();
void powerups_update();
void powerups_draw();
void powerup_spawn(const vec2 *pos, int kind);
