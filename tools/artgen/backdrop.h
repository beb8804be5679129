// Pictures of the backdrop and the arena: sky box, reflection map, the
// sphere's halo and surface, the tube's surface and the wall strips.
#pragma once

#include "assets.h"

void backdrop_make(asset_images &set);
