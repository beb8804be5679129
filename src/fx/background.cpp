// The backdrop lands with the water; until then there is nothing behind the arena.
#include "fx/background.h"

void background_init() {}
void background_release() {}
void background_reset() {}
void background_update() {}
void skybox_draw() {}
void background_draw(int, float, int) {}
