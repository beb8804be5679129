// What the layers below app ask of the platform they run on: the window's
// video mode, the clock and the pad's rumble. app installs its SDL versions at start-up; until
// then, and in the headless driver, the clock stands at 0 and asking for a
// video mode is refused.
#pragma once

#include <cstdint>

struct platform_calls {
    // Opens the window at the size of the chosen resolution (and full screen if chosen).
    void (*change_video_mode)();
    // Milliseconds since some fixed moment.
    uint32_t (*ticks_ms)();
    // A short rumble of the pad in use, where it has one and the player wants it.
    void (*rumble)();
};

// Installs the calls (null: none).
void platform_install(const platform_calls *calls);
// The platform's clock; 0 without a platform.
uint32_t platform_ticks_ms();
// The platform's video mode call; fatal without a platform.
void platform_set_video_mode();
// The ship was lost: the pad rumbles (nothing without a platform).
void platform_rumble();
