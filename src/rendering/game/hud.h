// The head-up display drawn over the game: score and multiplier, wave time,
// reserve ships, the wave map, power-up timers and the banners of the inner
// states, on an 800 x 600 screen whatever the window size.
#pragma once

// Measures the digits and loads the crosshair (start-up, after the fonts).
void hud_init();
void hud_draw();
int hud_crosshair_texture();

// The wave time as shown: whole seconds and hundredths of the ticks left.
int hud_wave_seconds(int wave_timer);
int hud_wave_hundredths(int wave_timer);
// Where the wave map places an arena's turn: the far side folds onto the near one.
float hud_map_turn(float turn);
