// The window: its size, the video mode and the perspective projection.
#pragma once

extern int screen_width, screen_height;

// Opens the window at the size of the chosen resolution (and full screen if chosen).
void set_video_mode();
// Viewport and a 45-degree perspective projection for the window; leaves the modelview matrix selected.
void setup_projection();
