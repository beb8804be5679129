// The window: its size, the video mode and the perspective projection.
#pragma once

extern int screen_width, screen_height;

// Opens the window at the size of the chosen resolution (and full screen if chosen).
void set_video_mode();
// Viewport and a 45-degree perspective projection for the window; leaves the modelview matrix selected.
void setup_projection();

// The virtual screen every 2-D screen and menu draws on, whatever the window
// size: origin at the top left, y pointing down.
constexpr int VIRTUAL_WIDTH = 800;
constexpr int VIRTUAL_HEIGHT = 600;

// Pushes both matrices and loads the virtual screen's orthographic projection
// and an identity modelview; leaves the modelview matrix selected.
void display_push_virtual_screen();
// Pops what display_push_virtual_screen pushed; leaves the modelview matrix selected.
void display_pop_virtual_screen();
// A pointer position in window pixels, on the virtual screen.
float display_virtual_x(int window_x);
float display_virtual_y(int window_y);
