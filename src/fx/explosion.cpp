// Explosions land with the effects; until then there are none.
#include "fx/explosion.h"

void explosions_init() {}
void explosions_update() {}
void explosions_draw() {}
