// The contact sheet: every picture on a dark background, each model drawn
// from above and at an angle, and a sample line of each font set from its
// own atlas and glyph table, in one picture for judging the set as a whole.
#pragma once

#include "assets.h"
#include "fonts.h"
#include "model.h"

void sheet_write(const asset_images &images, const std::vector<model> &models,
                 const std::vector<font_asset> &fonts, const std::string &path);
