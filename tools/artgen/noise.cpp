// Deterministic randomness: splitmix64 and tiling lattice noises.
#include "noise.h"

#include <cmath>

// Makes repeatable random numbers and lattice noise. noise_rng steps its state by a fixed amount
// and scrambles a copy of it, so its results depend on the order of calls. The lattice functions
// keep no state: they hash a cell's coordinates with the seed, so a point gives the same value in
// whatever order it is asked for. Tiling comes from wrapping the coordinates before they are
// hashed.
uint32_t noise_rng::next() {
    uint64_t z = (state += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return static_cast<uint32_t>((z ^ (z >> 31)) >> 32);
}

// A float holds 24 bits exactly, so the largest result is 16777215 / 16777216, still below 1; more
// bits could round up to 1.
float noise_rng::uniform() {
    return (next() >> 8) * (1.0f / 16777216.0f);
}

namespace {

uint32_t hash3(uint32_t x, uint32_t y, uint32_t z) {
    uint32_t h = x * 0x8DA6B343u ^ y * 0xD8163841u ^ z * 0xCB1AB31Fu;
    h ^= h >> 16;
    h *= 0x7FEB352Du;
    h ^= h >> 15;
    h *= 0x846CA68Bu;
    h ^= h >> 16;
    return h;
}

int wrap(int v, int period) {
    // C++ keeps the sign in %, so -1 with period 4 gives -1 first, then 3 once the period is
    // added.
    return period > 0 ? ((v % period) + period) % period : v;
}

float fade(float t) {
    return t * t * t * (t * (t * 6 - 15) + 10);
}

float corner(int ix, int iy, float dx, float dy, int px, int py, uint32_t seed) {
    const uint32_t h = hash3(wrap(ix, px), wrap(iy, py), seed);
    const float angle = (h >> 8) * (6.2831853f / 16777216.0f);
    return std::cos(angle) * dx + std::sin(angle) * dy;
}

// A hash of two lattice coordinates to [0, 1).
float unit_hash(int x, int y, uint32_t seed) {
    return (hash3(x, y, seed) >> 8) * (1.0f / 16777216.0f);
}

} // namespace

float noise_gradient(float x, float y, int px, int py, uint32_t seed) {
    const int ix = static_cast<int>(std::floor(x)), iy = static_cast<int>(std::floor(y));
    const float fx = x - ix, fy = y - iy;
    const float u = fade(fx), v = fade(fy);
    const float a = corner(ix, iy, fx, fy, px, py, seed);
    const float b = corner(ix + 1, iy, fx - 1, fy, px, py, seed);
    const float c = corner(ix, iy + 1, fx, fy - 1, px, py, seed);
    const float d = corner(ix + 1, iy + 1, fx - 1, fy - 1, px, py, seed);
    const float top = a + (b - a) * u, bottom = c + (d - c) * u;
    // In the middle of a cell each corner gives at most 0.7071, and so does their average; the
    // factor brings that to 1.
    return 1.41421356f * (top + (bottom - top) * v);
}

float noise_fbm(float x, float y, int px, int py, int octaves, float gain, uint32_t seed) {
    float sum = 0, amp = 1, norm = 0;
    for (int o = 0; o < octaves; o++) {
        sum += amp * noise_gradient(x, y, px, py, seed + 101u * o);
        norm += amp;
        amp *= gain;
        x *= 2;
        y *= 2;
        px *= 2;
        py *= 2;
    }
    // With gain 0.5 and three octaves norm is 1.75, which keeps the sum in the range of one
    // octave. octaves must be at least 1, or norm stays 0.
    return sum / norm;
}

noise_cells noise_voronoi(float x, float y, int px, int py, uint32_t seed) {
    const int ix = static_cast<int>(std::floor(x)), iy = static_cast<int>(std::floor(y));
    noise_cells r{1e9f, 1e9f, 0};
    for (int j = -2; j <= 2; j++)
        for (int i = -2; i <= 2; i++) {
            const int cx = ix + i, cy = iy + j;
            // Only the hash uses the wrapped coordinates. The point's position is built from cx
            // and cy, so a neighbour across the seam is measured where it lies, beside this cell.
            const int wx = wrap(cx, px), wy = wrap(cy, py);
            const float fx = cx + 0.1f + 0.8f * unit_hash(wx, wy, seed);
            const float fy = cy + 0.1f + 0.8f * unit_hash(wx, wy, seed + 7u);
            const float d = std::sqrt((fx - x) * (fx - x) + (fy - y) * (fy - y));
            if (d < r.f1) {
                r.f2 = r.f1;
                r.f1 = d;
                r.cell_id = hash3(wx, wy, seed + 13u);
            } else if (d < r.f2) {
                r.f2 = d;
            }
        }
    return r;
}
