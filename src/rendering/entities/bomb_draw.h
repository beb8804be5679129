// Foe bombs drawn.
#pragma once

// Loads the bomb's picture (start-up).
void bombs_load();
void bombs_draw();
