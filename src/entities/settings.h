// Gameplay tunables and asset names from "settings.txt".
#pragma once

#include <cstdint>

// The "general-settings" block: seventeen 32-bit words in this order. The
// command-line and capability flags are never set by the file; start-up
// writes them.
struct general_settings {
    int32_t god_mode;
    int32_t background;
    int32_t random_foes;
    int32_t sound;
    int32_t start_level;
    int32_t start_wave;
    int32_t all_powerups;
    int32_t dump_stick;
    int32_t playback_stick;
    int32_t dump_yuv;
    int32_t has_vbo;
    int32_t has_fbo;
    int32_t has_pbuffer;
    int32_t has_render_texture;
    int32_t unused;
    int32_t serialization;
    float *water_color; // red, green, blue, alpha
};
