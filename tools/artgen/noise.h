// Deterministic randomness for the artwork generator: a small generator of
// its own, and lattice noises that tile when asked to.
#pragma once

#include <cstdint>

// A 64-bit generator (splitmix64): the same numbers on every platform.
struct noise_rng {
    uint64_t state;
    explicit noise_rng(uint64_t seed) : state(seed) {}
    uint32_t next();
    // Uniform in [0, 1).
    float uniform();
    // Uniform in [lo, hi).
    float range(float lo, float hi) { return lo + (hi - lo) * uniform(); }
};

// Gradient noise in about [-1, 1] that repeats every period_x by period_y
// lattice cells (a period of 0 means no repetition on that axis).
float noise_gradient(float x, float y, int period_x, int period_y, uint32_t seed);

// Sum of octaves of gradient noise, each twice the frequency and gain times the
// amplitude of the one before; periods double with the frequency so it still tiles.
float noise_fbm(float x, float y, int period_x, int period_y, int octaves, float gain,
                uint32_t seed);

// Distances to the nearest and second-nearest feature point of a cellular
// pattern with one jittered point per lattice cell, repeating like the
// gradient noise; cell_id identifies the nearest point's cell.
struct noise_cells {
    float f1, f2;
    uint32_t cell_id;
};
noise_cells noise_voronoi(float x, float y, int period_x, int period_y, uint32_t seed);
