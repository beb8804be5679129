// The backdrop: sky box, turning sphere with its halo, the DNA tube and
// bubbles, and the outlines of a level's arenas on the sphere around them.
#pragma once

#include <cstdint>
#include <cstdio>

constexpr float BACKDROP_CENTRE_DISTANCE =
    25.f; // world units from the arena plane to the sphere's centre
constexpr int BACKGROUND_DUMP_BYTES = 8;

// Builds the tube and the sphere (in buffer objects when the driver has them)
// and loads the textures the first time. Start-up and after a display-mode change.
void background_init();
// Deletes the buffer objects of the sphere and the tube.
void background_release();
// The backdrop's own turn back to its start; the sphere keeps turning where it is.
void background_reset();
// One tick: both angles, the tube and the bubbles.
void background_update();
// The sky box alone, under the caller's modelview (the credits' backdrop).
void skybox_draw();
// Draws the backdrop of a level under the caller's modelview, with the arena outlines faded by fade.
void background_draw(int level, float fade, int with_bubbles);
// The backdrop section of the state dump: the two angles.
void background_dump(FILE *file);
// Returns the bytes consumed.
int background_restore(const uint8_t *buffer);

// Degrees; the sky box and the tube turn with the first, the sphere with the second.
float background_backdrop_angle();
float background_sphere_angle();
