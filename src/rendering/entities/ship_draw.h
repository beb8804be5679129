// The ship drawn: its mesh, its shield and the flashes of its guns.
#pragma once

// Loads the ship's model and pictures (start-up, after its settings are bound).
void ship_load();
void ship_draw();
// Texture handle of the reserve-ship icon the HUD draws.
int ship_icon_texture();
