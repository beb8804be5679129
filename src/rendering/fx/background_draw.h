// The backdrop drawn: a sky box, the turning sphere with its halo, the DNA
// tube and the bubbles, and, when asked, the outlines of a level's arenas on
// the sphere around them.
#pragma once

// Builds the tube and the sphere (in buffer objects when the driver has them)
// and loads the textures the first time. Start-up and after a display-mode change.
void background_init();
// Deletes the buffer objects of the sphere and the tube.
void background_release();
// The sky box alone, under the caller's modelview (the credits' backdrop).
void skybox_draw();
// Draws the backdrop of a level under the caller's modelview, with the arena outlines faded by fade.
void background_draw(int level, float fade, int with_bubbles);

// The ring of the halo's picture its drawing covers, in texture coordinates
// from the centre (the quad spans 0.5 each way): nothing inside the inner
// radius nor outside the outer one is drawn, as the picture is black there.
struct halo_ring {
    float inner, outer;
};
halo_ring background_halo_ring();
