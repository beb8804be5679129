// Laser beams drawn: their segments and the flashes where they bounce.
#pragma once

// Loads the segment and bounce textures (start-up).
void laser_load();
void laser_draw();
