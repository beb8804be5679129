// The head-up display drawn over the game: score and multiplier, wave time,
// reserve ships, the wave map, power-up timers and the banners of the inner
// states, on an 800 x 600 screen whatever the window size.
#pragma once

// Measures the digits and loads the crosshair (start-up, after the fonts).
void hud_init();
void hud_draw();
int hud_crosshair_texture();
