// Shots and homing missiles land with the ship's weapons; until then nothing flies.
#include "entities/missile.h"

#include "entities/settings.h"

void missiles_load() { settings_check_missiles(); }
void missiles_reset() {}
void missiles_update() {}
void missiles_draw() {}
void missile_fire(const vec2 *, const vec2 *) {}
int homing_missile_launch(const vec2 *, const vec2 *) { return 0; }
