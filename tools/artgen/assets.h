// The collection of generated pictures, kept in memory so the contact sheet
// can show what was written.
#pragma once

#include "canvas.h"

#include <string>
#include <vector>

struct image_asset {
    std::string name; // file name in data/
    canvas pic;
    blend_kind kind;
};

struct asset_images {
    std::vector<image_asset> list;
};

void assets_add(asset_images &set, const std::string &name, canvas pic, blend_kind kind);
// The picture registered under a name; ends the generator if there is none.
const image_asset &assets_find(const asset_images &set, const std::string &name);

// Glow profiles shared by the picture families: value 1 at distance 0.
inline float glow_gauss(float d, float width) {
    return std::exp(-(d * d) / (width * width));
}
inline float glow_exp(float d, float width) {
    return std::exp(-std::fabs(d) / width);
}
