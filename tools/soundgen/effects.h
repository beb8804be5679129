// The nine sound effects of the game, synthesised as mono samples at
// DSP_RATE, each already scaled to its peak level.
#pragma once

#include <string>
#include <vector>

struct effect_sound {
    std::string file_name;
    std::vector<double> samples;
};

// All nine, in the game's effect id order.
std::vector<effect_sound> effects_make_all();
