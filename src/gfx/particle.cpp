// Particles land with the effects; until then the pool is empty and full at
// once: nothing can be claimed.
#include "gfx/particle.h"

void particles_init() {}
void particles_clear() {}
particle *particle_alloc() { return nullptr; }
void particles_update() {}
void particles_draw() {}
