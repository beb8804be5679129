// The calls app installs for the layers below it.
#include "core/platform.h"

#include "util/fatal.h"

namespace {

// Keeps one copied table of function pointers for the wrappers below; the clock and the rumble
// accept an empty entry, while a video mode change without one goes to fatal_error.
platform_calls installed = {nullptr, nullptr, nullptr};

} // namespace

void platform_install(const platform_calls *calls) {
    installed = calls ? *calls : platform_calls{nullptr, nullptr, nullptr};
}

uint32_t platform_ticks_ms() {
    return installed.ticks_ms ? installed.ticks_ms() : 0;
}

void platform_set_video_mode() {
    if (!installed.change_video_mode)
        fatal_error("no window without a platform");
    installed.change_video_mode();
}

void platform_rumble() {
    if (installed.rumble)
        installed.rumble();
}
