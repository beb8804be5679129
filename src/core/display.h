// The window as the layers below app know it: its size in pixels, the
// virtual 800 x 600 screen every 2-D screen and menu draws on, and the
// request for a new video mode, which the platform carries out.
#pragma once

extern int screen_width, screen_height;

// The virtual screen every 2-D screen and menu draws on, whatever the window
// size: origin at the top left, y pointing down.
constexpr int VIRTUAL_WIDTH = 800;
constexpr int VIRTUAL_HEIGHT = 600;

// The window's 3-D view: a perspective with this vertical field of view
// (degrees) and near and far planes (world units).
constexpr double VIEW_FIELD_OF_VIEW = 45.0;
constexpr double VIEW_NEAR = 0.1;
constexpr double VIEW_FAR = 5000.0;

// Opens the window at the size of the chosen resolution (and full screen if
// chosen) and sets screen_width and screen_height.
void set_video_mode();
// A pointer position in window pixels, on the virtual screen.
float display_virtual_x(int window_x);
float display_virtual_y(int window_y);
