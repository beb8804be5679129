// The water surface drawn: the backdrop rendered into a texture and seen
// through the rippling sheet.
#pragma once

// Creates the render target for the current water detail (and loads the
// environment map the first time).
void water_init();
// Deletes the render target; the simulation is kept.
void water_release();
// Draws the backdrop seen through the water, and the water itself.
void water_draw();
// Forgets what the render target shows, so the next frame draws it again
// (for whoever changed its pixels behind the water's back).
void water_target_forget();
// Side of the square render target in pixels, 0 when released.
int water_target_size();
// OpenGL name of the render target's texture.
unsigned water_target_texture();
// How many times the render target has been drawn since the program started.
long water_target_draws();
