// The water surface lands with the backdrop; until then the floor is still and dark.
#include "fx/water.h"

void water_init() {}
void water_release() {}
void water_reset() {}
void water_update() {}
void water_draw() {}
void water_disturb(const vec2 *, float) {}
