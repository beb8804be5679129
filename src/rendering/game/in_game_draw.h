// The in-game view: the camera's transform, the backdrop's orientation and
// fade between waves and levels, and the scene drawn in its fixed order with
// the HUD on top.
#pragma once

// Translates the modelview matrix by the camera and sets up the light.
void camera_transform();
// Multiplies the modelview matrix by the backdrop's rotation for this moment.
void backdrop_orientation();
// The backdrop's brightness for this moment.
float backdrop_fade();
// The game state's draw: the world with the player's crosshair.
void game_draw();
// The world as a recording shows it: no crosshair, as no player aims.
void game_draw_replay();
