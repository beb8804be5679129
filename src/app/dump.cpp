// State dumps and the demo. Until they land, the demo has nothing to play and
// Tab records nothing.
#include "app/dump.h"

#include "fx/water.h"

void demo_enter() { water_reset(); }
void dump_toggle() {}
int dump_is_on() { return 0; }
void dump_tick() {}
