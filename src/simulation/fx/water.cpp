// The water's simulation: two height buffers stepped by a damped wave rule
// once per tick, smoothed and upsampled into fine heights whose slopes bend
// the scene texture and pick the spot of the environment map. No drawing
// here (water_draw.cpp renders it).
#include "simulation/fx/water.h"

#include "util/le.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace {

constexpr int N = WATER_GRID;
constexpr int F = WATER_FINE;
constexpr float WATER_SIZE = 2.f * WATER_HALF_SIZE; // world units on a side
constexpr int DISTURB_OFFSET_CELLS = 4;             // disturbances land four cells up each axis
constexpr float DAMPING = 0.85f;
constexpr float DEAD_ZONE = 0.01f; // smaller movements stop at once, so the water comes to rest
constexpr int SMOOTHING_PASSES = 4;
constexpr float HEIGHT_SCALE = 0.01f;
constexpr float NORMAL_Z_SQUARED = 0.16f; // (E, F, 0.4) is the unnormalized surface normal
constexpr float SCENE_BEND = 0.3f;
constexpr float ENV_CENTRE = 0.5f;
constexpr float ENV_SPREAD = 0.45f;

float buffers[2][N][N];
int cur = 0;
float smoothed[N][N];
// One row and one column past the grid stay 0: the upsampling and the slopes read them.
float fine[F + 1][F + 1];
vec2 slopes[F][F];
vec2 scene_coords[F][F];
vec2 env_coords[F][F];

void step() {
    float(*p)[N] = buffers[cur];
    cur = 1 - cur;
    const float(*q)[N] = buffers[cur];
    for (int r = 1; r < N - 1; r++)
        for (int c = 1; c < N - 1; c++) {
            float v = ((q[r - 1][c] + q[r + 1][c] + q[r][c - 1] + q[r][c + 1]) * 0.5f - p[r][c]) *
                      DAMPING;
            if (v > -DEAD_ZONE && v < DEAD_ZONE)
                v = 0.f;
            p[r][c] = v;
        }
}

// (3 a + 2 below + 2 right + diagonal) / 8 over rows and columns 0..62. In
// place, each cell reads neighbours the pass has not reached yet.
void smooth_from(const float (*src)[N]) {
    for (int r = 0; r < N - 1; r++)
        for (int c = 0; c < N - 1; c++)
            smoothed[r][c] =
                (3.f * src[r][c] + 2.f * src[r + 1][c] + 2.f * src[r][c + 1] + src[r + 1][c + 1]) *
                0.125f;
}

void derive() {
    const float(*newest)[N] = buffers[1 - cur];
    smooth_from(newest);
    for (int pass = 1; pass < SMOOTHING_PASSES; pass++)
        smooth_from(smoothed);

    for (int r = 1; r < N; r++)
        for (int c = 1; c < N; c++)
            fine[2 * (r - 1)][2 * (c - 1)] = std::max(0.f, HEIGHT_SCALE * smoothed[r][c]);
    for (int r = 0; r < N; r++)
        for (int c = 0; c < N; c++)
            fine[2 * r][2 * c + 1] = (fine[2 * r][2 * c] + fine[2 * r][2 * c + 2]) / 2.f;
    for (int r = 0; r < N; r++)
        for (int c = 0; c < F; c++)
            fine[2 * r + 1][c] = (fine[2 * r][c] + fine[2 * r + 2][c]) / 2.f;

    for (int r = 0; r < F; r++)
        for (int c = 0; c < F; c++)
            slopes[r][c] = {fine[r][c] - fine[r + 1][c], fine[r][c] - fine[r][c + 1]};

    for (int r = 1; r < F - 1; r++)
        for (int c = 1; c < F - 1; c++) {
            const float e =
                slopes[r + 1][c].x + slopes[r - 1][c].x + slopes[r][c - 1].x + slopes[r][c + 1].x;
            const float f =
                slopes[r + 1][c].y + slopes[r - 1][c].y + slopes[r][c - 1].y + slopes[r][c + 1].y;
            const float m = std::sqrt(e * e + f * f + NORMAL_Z_SQUARED);
            // The first coordinate lags the vertex by one cell, the second does not.
            scene_coords[r][c] = {static_cast<float>(r - 1) / F + SCENE_BEND * e / m,
                                  static_cast<float>(c) / F + SCENE_BEND * f / m};
            env_coords[r][c] = {ENV_CENTRE + ENV_SPREAD * e / m, ENV_CENTRE + ENV_SPREAD * f / m};
        }
}

} // namespace

void water_reset() {
    std::memset(buffers, 0, sizeof buffers);
    cur = 0;
}

void water_update() {
    step();
    derive();
}

void water_disturb(const vec2 *point, float amount) {
    const float a = (point->x + WATER_HALF_SIZE) / WATER_SIZE;
    const float b = (point->y + WATER_HALF_SIZE) / WATER_SIZE;
    if (!(a >= 0.f && a < 1.f && b >= 0.f && b < 1.f))
        return;
    const int row = static_cast<int>(N * a) + DISTURB_OFFSET_CELLS;
    const int column = static_cast<int>(N * b) + DISTURB_OFFSET_CELLS;
    // The offset pushes the far edges onto the border, whose cells the step
    // never touches (a disturbance there would ring for ever), and past the
    // grid: those disturbances go nowhere.
    if (row > N - 2 || column > N - 2)
        return;
    buffers[cur][row][column] -= amount;
}

void water_dump(FILE *file) {
    const float *cells = &buffers[cur][0][0];
    const auto [low, high] = std::minmax_element(cells, cells + N * N);
    const float minimum = *low, maximum = *high;
    le_write_f32(file, minimum);
    le_write_f32(file, maximum);
    uint8_t bytes[N * N] = {};
    if (maximum != minimum)
        for (int i = 0; i < N * N; i++)
            bytes[i] = static_cast<uint8_t>(
                static_cast<int>((cells[i] - minimum) * 255.f / (maximum - minimum)) & 0xff);
    std::fwrite(bytes, 1, sizeof bytes, file);
}

int water_restore(const uint8_t *buffer) {
    const float minimum = le_read_f32(buffer);
    const float maximum = le_read_f32(buffer + 4);
    const uint8_t *bytes = buffer + 8;
    float *cells = &buffers[0][0][0];
    for (int i = 0; i < N * N; i++)
        cells[i] = minimum + (maximum - minimum) * bytes[i] / 255.f;
    cur = 0;
    water_update();
    return WATER_DUMP_BYTES;
}

const float *water_buffer(int index) {
    return &buffers[index][0][0];
}
int water_current_buffer() {
    return cur;
}
float water_fine_height(int row, int column) {
    return fine[row][column];
}
const vec2 *water_scene_coords() {
    return &scene_coords[0][0];
}
const vec2 *water_env_coords() {
    return &env_coords[0][0];
}
