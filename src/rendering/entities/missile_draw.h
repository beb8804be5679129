// Shots and homing missiles drawn, with the missiles' trails.
#pragma once

// Loads the missiles' sprites (start-up, after their settings are checked).
void missiles_load();
void missiles_draw();
