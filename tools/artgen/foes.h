// The eight foe models and the brute's armour texture.
#pragma once

#include "assets.h"
#include "model.h"

// The foe models in kind order (sitting duck, jarhead, brute, evolved duck,
// ninja, fast duck, fast jarhead, bomber); their texture joins the pictures.
std::vector<model> foes_make(asset_images &set);
