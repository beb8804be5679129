// Animated and glowing effect pictures: explosion, flare and ring strips,
// laser, bomb flash, muzzle flashes and the ribbon trails.
#pragma once

#include "assets.h"

void effects_make(asset_images &set);
