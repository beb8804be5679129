// Particles land with the effects; until then the pool is empty.
#include "gfx/particle.h"

void particles_init() {}
void particles_clear() {}
void particles_update() {}
void particles_draw() {}
