// The floating in-game texts drawn where they float.
#pragma once

// Draws every text in world space with the camera transform in force.
void texts_draw();
