// Bubbles drawn: twenty precomputed wobble frames of a small sphere, shown
// additively at each bubble's place and frame.
#pragma once

constexpr int BUBBLE_FRAME_VERTICES = 400; // 20 rows of 20
constexpr int BUBBLE_VERTEX_FLOATS = 6;    // position, normal

// Builds the frames and their buffer objects; the bubbles stay where they
// are. Start-up and after a display-mode change.
void bubbles_build();
void bubbles_release();
// Every bubble under the caller's modelview (the backdrop's centre).
void bubbles_draw();
// For tests: the vertices of one frame.
const float *bubbles_frame_vertices(int frame);
// For tests: the buffer objects of the frames and of the indices (both 0
// when the bubbles draw from memory).
unsigned bubbles_vertex_buffer();
unsigned bubbles_index_buffer();
