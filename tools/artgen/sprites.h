// Game sprites: shots, shield, bomb, power-up badges, the life icon, the
// pointer pictures and the on-screen keyboard's keys.
#pragma once

#include "assets.h"

void sprites_make(asset_images &set);
