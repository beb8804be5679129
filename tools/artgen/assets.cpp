// The in-memory collection of generated pictures.
#include "assets.h"

// A repeated name is stored again, but assets_find returns the first match.
void assets_add(asset_images &set, const std::string &name, canvas pic, blend_kind kind) {
    set.list.push_back({name, std::move(pic), kind});
}

// The reference points into the vector, so a later assets_add can invalidate it.
const image_asset &assets_find(const asset_images &set, const std::string &name) {
    for (const image_asset &a : set.list)
        if (a.name == name)
            return a;
    artgen_fail("no picture named " + name);
}
