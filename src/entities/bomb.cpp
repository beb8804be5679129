// Foe bombs land with the bombers; until then there are none.
#include "entities/bomb.h"

void bombs_load() {}
void bombs_reset() {}
void bombs_update() {}
void bombs_draw() {}
