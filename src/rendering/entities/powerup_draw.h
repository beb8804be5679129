// Power-ups drawn: each kind's sprite.
#pragma once

// Loads the power-ups' sprites (start-up, after their settings are checked).
void powerups_load();
void powerups_draw();
