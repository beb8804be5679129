// Power-ups on the field land with the foes that drop them; until then there are none.
#include "entities/powerup.h"

#include "entities/settings.h"

void powerups_load() { settings_check_powerups(); }
void powerups_reset() {}
void powerups_update() {}
void powerups_draw() {}
void powerup_spawn(const vec2 *, int) {}
