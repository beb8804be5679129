// The backdrop behind the arena as the ticks move it: two angles, the first
// turning the sky box and the DNA tube, the second the sphere. Its tick also
// turns the tube and lifts the bubbles. Drawn by background_draw.
#pragma once

#include <cstdint>
#include <cstdio>

constexpr float BACKDROP_CENTRE_DISTANCE =
    25.f; // world units from the arena plane to the sphere's centre
constexpr int BACKGROUND_DUMP_BYTES = 8;
constexpr float BACKDROP_TURN = 0.4f; // degrees per tick of the sky box and the tube

// The backdrop's own turn back to its start; the sphere keeps turning where it is.
void background_reset();
// One tick: both angles, the tube and the bubbles.
void background_update();
// The backdrop section of the state dump: the two angles.
void background_dump(FILE *file);
// Returns the bytes consumed.
int background_restore(const uint8_t *buffer);

// Degrees; the sky box and the tube turn with the first, the sphere with the second.
float background_backdrop_angle();
float background_sphere_angle();
// Sets both angles: the drawing between ticks turns them to the moment of
// its frame, and back.
void background_set_angles(float backdrop, float sphere);
