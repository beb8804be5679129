#include "simulation/fx/water.h"

#include "app/driver.h"
#include "core/game_state.h"
#include "simulation/entities/ship.h"
#include "fx_support.h"
#include "simulation/game/in_game.h"
#include "test_support.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <vector>

namespace {

constexpr int GRID = 64;
constexpr int FINE = 128;

float cell(const float *buffer, int row, int column) {
    return buffer[row * GRID + column];
}
float current(int row, int column) {
    return cell(water_buffer(water_current_buffer()), row, column);
}
// After a step, the buffer that is not current holds the newest state.
const float *newest() {
    return water_buffer(1 - water_current_buffer());
}

bool all_zero(const float *buffer) {
    for (int i = 0; i < GRID * GRID; i++)
        if (buffer[i] != 0.f)
            return false;
    return true;
}

// Where the still surface puts the scene texture: the first coordinate one cell behind the vertex.
bool coordinates_are_still(int r, int c) {
    const vec2 t0 = water_scene_coords()[r * FINE + c];
    const vec2 t1 = water_env_coords()[r * FINE + c];
    return t0.x == (r - 1) / 128.f && t0.y == c / 128.f && t1.x == 0.5f && t1.y == 0.5f;
}

int bent_points() {
    int bent = 0;
    for (int r = 1; r < FINE - 1; r++)
        for (int c = 1; c < FINE - 1; c++)
            bent += !coordinates_are_still(r, c);
    return bent;
}

std::vector<uint8_t> dump_bytes() {
    return written_bytes(water_dump);
}

} // namespace

TEST(WaterSimulation, DisturbanceAtTheCentreSpreadsAsARingAndComesExactlyToRest) {
    water_reset();
    const vec2 centre = {0.f, 0.f};
    water_disturb(&centre, 3000.f);
    ASSERT_EQ(current(36, 36), -3000.f);

    // One cell further each tick, the same in every direction.
    for (int tick = 1; tick <= 12; tick++) {
        water_update();
        SCOPED_TRACE(tick);
        for (int r = 0; r < GRID; r++)
            for (int c = 0; c < GRID; c++) {
                if (std::abs(r - 36) + std::abs(c - 36) >= tick) {
                    ASSERT_EQ(cell(newest(), r, c), 0.f) << r << ", " << c;
                }
            }
    }
    const float front = cell(newest(), 36 + 11, 36);
    EXPECT_NE(front, 0.f);
    for (const auto &[dr, dc] : {std::pair{-11, 0}, {0, 11}, {0, -11}})
        EXPECT_NEAR(cell(newest(), 36 + dr, 36 + dc), front, 1e-3f * std::abs(front));
    const float oblique = cell(newest(), 36 + 3, 36 + 8);
    EXPECT_NE(oblique, 0.f);
    for (const auto &[dr, dc] : {std::pair{-3, -8}, {8, -3}, {-8, 3}})
        EXPECT_NEAR(cell(newest(), 36 + dr, 36 + dc), oblique, 1e-3f * std::abs(oblique));
    EXPECT_GT(bent_points(), 100) << "the ring bends the picture";

    int ticks = 12;
    while (!(all_zero(water_buffer(0)) && all_zero(water_buffer(1))) && ticks < 2000) {
        water_update();
        ticks++;
    }
    EXPECT_LT(ticks, 2000) << "the dead zone brings every cell to exactly 0";
    water_update();
    EXPECT_EQ(bent_points(), 0);
}

TEST(WaterSimulation, DisturbanceLandsInTheCellUnderThePoint) {
    struct {
        vec2 point;
        int row, column; // -1: ignored
    } cases[] = {
        {{-7.2f, 0.f}, 4, 36},   // the first row of the water
        {{-7.2f, -7.2f}, 4, 4},  //
        {{1.3f, -2.9f}, 41, 23}, // a point in general position
        {{6.f, 6.f}, 62, 62},    // the last interior cell
        {{6.2f, 0.f}, -1, -1},   // onto the border row, which never moves: dropped
        {{0.f, 6.9f}, -1, -1},   // past the grid: dropped
        {{7.2f, 0.f}, -1, -1},   // the far edge is outside the water
        {{0.f, 7.5f}, -1, -1},   //
        {{-7.3f, 1.f}, -1, -1},  //
        {{NAN, 0.f}, -1, -1},    //
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(testing::Message() << c.point.x << ", " << c.point.y);
        water_reset();
        water_disturb(&c.point, 250.f);
        for (int r = 0; r < GRID; r++)
            for (int col = 0; col < GRID; col++)
                ASSERT_EQ(current(r, col), r == c.row && col == c.column ? -250.f : 0.f)
                    << r << ", " << col;
        ASSERT_TRUE(all_zero(water_buffer(1 - water_current_buffer())));
    }
}

// A raised cell becomes a trough on the next step and a lowered one a crest;
// only crests bend the picture, since heights below zero count as zero.
TEST(WaterSimulation, OnlyCrestsBendThePicture) {
    const vec2 point = {-1.1f, 2.3f};
    water_reset();
    water_disturb(&point, -1000.f);
    water_update();
    EXPECT_LT(*std::min_element(newest(), newest() + GRID * GRID), -800.f);
    EXPECT_EQ(bent_points(), 0);

    water_reset();
    water_disturb(&point, 1000.f);
    water_update();
    EXPECT_GT(*std::max_element(newest(), newest() + GRID * GRID), 800.f);
    EXPECT_GT(bent_points(), 0);
}

// One step turns a lowered cell into a crest 0.85 times as high; four passes
// of the filter (3, 2, 2, 1) / 8 spread it over the cells before it, so cell
// (36 - i, 36 - j) holds 850 times the coefficient of x^i y^j in
// ((3 + 2x + 2y + xy) / 8)^4, and its fine height at (2 (35 - i), 2 (35 - j))
// is a hundredth of that.
TEST(WaterSimulation, ACrestIsSmoothedFourTimesIntoTheFineHeights) {
    water_reset();
    const vec2 centre = {0.f, 0.f};
    water_disturb(&centre, 1000.f);
    water_update();
    ASSERT_EQ(cell(newest(), 36, 36), 850.f);
    struct {
        int row, column;
        float height;
    } cases[] = {
        {70, 70, 0.16809082f},  // 850 x 81 / 4096 / 100: the crest's own cell
        {68, 70, 0.44824219f},  // 216 / 4096: one cell before it
        {68, 68, 1.1206055f},   // 540 / 4096: one before on both axes
        {62, 70, 0.033203125f}, // 16 / 4096: four before, as far as four passes reach
        {60, 70, 0.f},          // five before: beyond them
        {72, 70, 0.f},          // after the crest: the filter looks only forwards
        {69, 70, 0.30816650f},  // an odd row: halfway between its neighbours
    };
    for (const auto &c : cases)
        EXPECT_NEAR(water_fine_height(c.row, c.column), c.height, 1e-6f)
            << c.row << ", " << c.column;
}

// The scene is seen shifted by 0.3 times the surface's unit normal (its x
// and y parts), and the environment map is read 0.45 times it from its
// centre: both coordinates move with the same normal in that proportion.
TEST(WaterSimulation, TheSceneBendsByPoint3AndTheReflectionByPoint45OfTheNormal) {
    water_reset();
    const vec2 centre = {0.f, 0.f};
    water_disturb(&centre, 1000.f);
    water_update();
    int checked = 0;
    for (int r = 60; r <= 74; r++)
        for (int c = 60; c <= 74; c++) {
            const vec2 t0 = water_scene_coords()[r * FINE + c];
            const vec2 t1 = water_env_coords()[r * FINE + c];
            const vec2 normal = {(t1.x - 0.5f) / 0.45f, (t1.y - 0.5f) / 0.45f};
            ASSERT_LT(normal.x * normal.x + normal.y * normal.y, 1.f);
            EXPECT_NEAR(t0.x, (r - 1) / 128.f + 0.3f * normal.x, 1e-6f) << r << ", " << c;
            EXPECT_NEAR(t0.y, c / 128.f + 0.3f * normal.y, 1e-6f) << r << ", " << c;
            checked += std::fabs(normal.x) > 0.1f;
        }
    EXPECT_GT(checked, 20) << "the crest tilts the surface";
}

TEST(WaterSimulation, ANewShipRipplesTheWaterUnderIt) {
    start_game();
    for (int i = 0; i < 200 && !ship.alive; i++)
        driver_run_ticks(1);
    ASSERT_TRUE(ship.alive);
    // The ship arrives at the centre after this tick's step: the disturbance waits in row 36,
    // column 36.
    EXPECT_EQ(current(36, 36), -800.f);
    enter_main_menu();
}

TEST(WaterDump, RestingWaterDumpsAsZeros) {
    water_reset();
    const std::vector<uint8_t> bytes = dump_bytes();
    ASSERT_EQ(bytes.size(), 4104u);
    for (size_t i = 0; i < bytes.size(); i++)
        ASSERT_EQ(bytes[i], 0) << i;
}

TEST(WaterDump, CellsAreScaledBetweenTheirMinimumAndMaximum) {
    water_reset();
    const vec2 low = {0.f, 0.f}, high = {-3.f, 4.f};
    water_disturb(&low, 3000.f);  // cell (36, 36) at -3000
    water_disturb(&high, -500.f); // cell (22, 53) at 500
    const std::vector<uint8_t> bytes = dump_bytes();
    ASSERT_EQ(bytes.size(), 4104u);
    const uint8_t header[8] = {0x00, 0x80, 0x3b, 0xc5, 0x00, 0x00, 0xfa, 0x43}; // -3000.0, 500.0
    EXPECT_EQ(std::memcmp(bytes.data(), header, 8), 0);
    EXPECT_EQ(bytes[8 + 36 * 64 + 36], 0);
    EXPECT_EQ(bytes[8 + 22 * 64 + 53], 255);
    EXPECT_EQ(bytes[8 + 5 * 64 + 60], 218); // a still cell: trunc(3000 x 255 / 3500)
}

TEST(WaterDump, RestoreReadsIntoBufferZeroAndSteps) {
    water_reset();
    std::vector<uint8_t> section(4104, 0);
    const uint8_t header[8] = {0x00, 0x00, 0x20, 0xc1, 0x00, 0x00, 0xf0, 0x41}; // -10.0, 30.0
    std::memcpy(section.data(), header, 8);
    section[8 + 20 * 64 + 30] = 255; // 30
    section[8 + 40 * 64 + 10] = 51;  // -10 + 40 x 51 / 255 = -2
    ASSERT_EQ(water_restore(section.data()), 4104);
    // One step from buffer 0 against a still buffer 1: each interior cell becomes -0.85 x itself.
    EXPECT_EQ(water_current_buffer(), 1);
    const float *restored = water_buffer(0);
    EXPECT_FLOAT_EQ(cell(restored, 20, 30), -25.5f);
    EXPECT_FLOAT_EQ(cell(restored, 40, 10), 1.7f);
    EXPECT_FLOAT_EQ(cell(restored, 33, 33), 8.5f);
    EXPECT_FLOAT_EQ(cell(restored, 0, 5), -10.f); // the border keeps what was read
    EXPECT_TRUE(all_zero(water_buffer(1)));
}
