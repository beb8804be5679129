// The player ship and the eight foe models, with the two textures they use.
#pragma once

#include "assets.h"
#include "model.h"

// Builds the nine models; their textures join the pictures.
std::vector<model> fleet_make(asset_images &set);
