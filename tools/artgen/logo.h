// The title picture shown while the main menu fades in.
#pragma once

#include "assets.h"

void logo_make(asset_images &set);
