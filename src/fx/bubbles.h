// Bubbles rising through the backdrop: twenty wobbling spheres that drift
// upwards around the backdrop's centre and start again low down once they
// leave the sphere they live in.
#pragma once

#include "util/vec.h"

constexpr int NUM_BUBBLES = 20;
constexpr int BUBBLE_FRAMES = 20;             // precomputed wobble frames, one per tick
constexpr int BUBBLE_FRAME_VERTICES = 400;    // 20 rows of 20
constexpr int BUBBLE_VERTEX_FLOATS = 6;       // position, normal
constexpr float BUBBLE_SPHERE_RADIUS = 22.5f; // world units around the backdrop's centre

struct bubble {
    vec3 pos;    // relative to the backdrop's centre
    int frame;   // 0 .. BUBBLE_FRAMES - 1
    float speed; // rise per tick along +Y
};

// Builds the frames and places every bubble. Start-up.
void bubbles_init();
// Builds the frames and their buffer objects; the bubbles stay where they
// are. Start-up and after a display-mode change.
void bubbles_build();
void bubbles_release();
void bubbles_update();
// Every bubble under the caller's modelview (the backdrop's centre).
void bubbles_draw();
// Places a bubble again at random on the lower half of its sphere.
void bubble_respawn(bubble *b);

// For tests: the bubbles in slot order, and the vertices of one frame.
bubble *bubbles_slot(int index);
const float *bubbles_frame_vertices(int frame);
// For tests: the buffer objects of the frames and of the indices (both 0
// when the bubbles draw from memory).
unsigned bubbles_vertex_buffer();
unsigned bubbles_index_buffer();
