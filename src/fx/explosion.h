// Explosion sprites: bursts, flares and rings on the arena plane.
#pragma once

void explosions_init();
void explosions_update();
void explosions_draw();
