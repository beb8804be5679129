// The window's projections: the 3-D perspective of the whole window, the
// virtual 800 x 600 screen the 2-D screens and menus draw on, and the HUD's
// screen, which reaches the window's edges.
#pragma once

// Viewport and the perspective projection for the window (45 degrees
// vertically, more on a screen narrower than 4:3); leaves the modelview
// matrix selected.
void setup_projection();
// Pushes both matrices and loads the virtual screen's orthographic
// projection (800 x 600 scaled to fit the window and centred in it) and an
// identity modelview; leaves the modelview matrix selected.
void display_push_virtual_screen();
// The same for the whole window in virtual units, 0 to display_units_width()
// across and 0 to display_units_height() down: what the HUD draws on to keep
// to the window's corners.
void display_push_window_screen();
// Pops what either push left; leaves the modelview matrix selected.
void display_pop_virtual_screen();

// The framebuffer the frame is drawn into: 0, the window's own, unless the
// platform draws a full screen at another size than the display's into a
// framebuffer of its own and scales it onto the display at the swap.
void display_set_screen_framebuffer(unsigned framebuffer);
// Binds it again after drawing into a framebuffer object of one's own.
void display_bind_screen_framebuffer();
