// The backdrop: sky box, turning sphere with its halo, the DNA tube and bubbles.
#pragma once

void background_init();
void background_release();
void background_reset();
void background_update();
// The sky box alone, under the caller's modelview (the credits' backdrop).
void skybox_draw();
// Draws the backdrop of a level under the caller's modelview, with the arena outlines faded by fade.
void background_draw(int level, float fade, int with_bubbles);
