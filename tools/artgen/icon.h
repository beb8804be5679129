// The game's icon for desktop menus: the ship in a glowing ring over water,
// on a rounded tile. Not read by the game; installed with it.
#pragma once

#include "canvas.h"

#include <string>

// Icon sizes in pixels, as the desktop's hicolor theme folders name them.
constexpr int ICON_SIZES[] = {48, 128, 256};

// The icon drawn at size x size pixels (alpha picture).
canvas icon_make(int size);
// Writes "kelvaris-N.png" for every size into folder.
void icon_write_all(const std::string &folder);
