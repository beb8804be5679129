// State dumps and the demo. Until they land, there is no recording (the demo
// ends at once) and Tab records nothing.
#include "app/dump.h"

#include "fx/water.h"

void demo_enter() { water_reset(); }
int demo_at_end() { return 1; }
void demo_play_tick() {}
long demo_position() { return 0; }
void dump_toggle() {}
int dump_is_on() { return 0; }
void dump_tick() {}
