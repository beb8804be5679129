// The in-game camera: a translation of the world that glides after the ship
// (closer when a foe comes near it, further out between waves), and the aim
// point it puts under the mouse pointer.
#pragma once

struct vec2;

constexpr float CAMERA_START_Z = -52.37f;
constexpr float CAMERA_PLAY_Z = -12.37f;
constexpr float CAMERA_TRANSITION_Z = -37.11f;

// Back to its start above the arena, at rest.
void camera_reset();
// One tick of the camera's glide.
void camera_update();
// Where a point of the arena plane appears in the window through the camera
// as it stands: window pixels from the bottom left; false when it cannot.
bool camera_window_position(vec2 point, double *window_x, double *window_y);
// Aim point: where the ray through the pointer meets the arena plane z = 0,
// seen through the camera with the window's perspective projection.
void update_aim_point();
