// The DNA tube around the backdrop's sphere: two flat strands twisting about
// a trefoil-knot centre line, joined by short rungs.
#pragma once

#include "util/vec.h"

#include <cstdint>

constexpr int DNA_SAMPLES = 190;           // points along the knot
constexpr int DNA_RINGS = DNA_SAMPLES + 1; // the last ring closes the loop
constexpr int DNA_RING_VERTICES = 9;       // the last vertex closes the ring
constexpr int DNA_VERTEX_FLOATS = 8;       // position, normal, texture coordinate
constexpr int DNA_STRAND_VERTICES = DNA_RINGS * DNA_RING_VERTICES;
constexpr float DNA_STRAND_OFFSET = 2.7834249f; // world units from the knot to each strand
constexpr int DNA_RUNG_VERTICES = 35;
constexpr int DNA_RUNG_VERTEX_FLOATS = 6; // position, normal
constexpr int DNA_RUNG_INDICES = 120;

// Builds the rung and the strands (in buffer objects when the driver has
// them) and loads the texture the first time.
void dna_init();
void dna_release();
// Rungs and strands under the caller's modelview, the strands rebuilt first
// when the twist has moved.
void dna_draw();

// Read-only views for tests, at the current twist.
// Point i of the knot and its frame (columns: twisted normal, binormal, tangent).
vec3 dna_knot_point(int sample);
const mat4 *dna_frame(int sample);
// Strand 0 lies at +DNA_STRAND_OFFSET along the binormal, strand 1 at minus
// it: DNA_STRAND_VERTICES vertices of DNA_VERTEX_FLOATS, ring after ring.
const float *dna_strand_vertices(int strand);
// The rung in its own space, along +-Y: DNA_RUNG_VERTICES of DNA_RUNG_VERTEX_FLOATS.
const float *dna_rung_vertices();
const uint16_t *dna_rung_indices();
