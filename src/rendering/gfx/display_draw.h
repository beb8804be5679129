// The window's projections: the 3-D perspective of the whole window and the
// virtual 800 x 600 screen the 2-D screens and menus draw on.
#pragma once

// Viewport and a 45-degree perspective projection for the window; leaves the modelview matrix selected.
void setup_projection();
// Pushes both matrices and loads the virtual screen's orthographic projection
// and an identity modelview; leaves the modelview matrix selected.
void display_push_virtual_screen();
// Pops what display_push_virtual_screen pushed; leaves the modelview matrix selected.
void display_pop_virtual_screen();
