// Laser beams land with the ship's weapons; until then none start.
#include "entities/laser.h"

void laser_load() {}
void laser_reset() {}
void laser_update() {}
void laser_draw() {}
int laser_fire(const vec2 *, const vec2 *) { return 0; }
