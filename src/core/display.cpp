// The window's size and the virtual screen's coordinates.
#include "core/display.h"

#include "core/platform.h"

int screen_width = 0, screen_height = 0;

void set_video_mode() {
    platform_set_video_mode();
}

float display_virtual_x(int window_x) {
    return static_cast<float>(VIRTUAL_WIDTH) * static_cast<float>(window_x) / static_cast<float>(screen_width);
}

float display_virtual_y(int window_y) {
    return static_cast<float>(VIRTUAL_HEIGHT) * static_cast<float>(window_y) /
           static_cast<float>(screen_height);
}
