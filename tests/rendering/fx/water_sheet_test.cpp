#include "rendering/fx/water_sheet.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

constexpr int SIDE = 128;
// 512 texels across the scene coordinates, 256 across the environment's.
constexpr water_sheet_tolerance TOLERANCE = {512.f, 256.f, 0.25f};

struct field {
    std::vector<vec2> scene, env;
};

// Coordinates of still water: the scene's follow the point, the environment's stay at the centre.
field still_field() {
    field f;
    for (int k = 0; k < SIDE; k++)
        for (int i = 0; i < SIDE; i++) {
            f.scene.push_back({(k - 1) / 128.f, i / 128.f});
            f.env.push_back({0.5f, 0.5f});
        }
    return f;
}

// Still water with a sharp crest: points within radius of (ck, ci) bent by a cone.
field crest_field(int ck, int ci, float radius) {
    field f = still_field();
    for (int k = 0; k < SIDE; k++)
        for (int i = 0; i < SIDE; i++) {
            const float d = std::hypot(static_cast<float>(k - ck), static_cast<float>(i - ci));
            if (d >= radius)
                continue;
            const float bend = 0.02f * (1.f - d / radius);
            f.scene[k * SIDE + i].x += bend;
            f.env[k * SIDE + i].y += bend;
        }
    return f;
}

struct built {
    std::vector<uint16_t> indices;
};

built build(const field &f, const water_sheet_cells &cells) {
    built b;
    b.indices.resize(WATER_SHEET_MAX_INDICES);
    const int n =
        water_sheet_build(f.scene.data(), f.env.data(), SIDE, cells, TOLERANCE, b.indices.data());
    EXPECT_EQ(n % 3, 0);
    b.indices.resize(static_cast<size_t>(n));
    return b;
}

struct point2 {
    double k, i;
};

point2 grid_point(uint16_t index) {
    return {static_cast<double>(index / SIDE), static_cast<double>(index % SIDE)};
}

double cross(point2 o, point2 a, point2 b) {
    return (a.k - o.k) * (b.i - o.i) - (a.i - o.i) * (b.k - o.k);
}

// Barycentric weights of p in triangle t, or false when p lies outside it.
bool weights(const uint16_t *t, point2 p, double w[3]) {
    const point2 a = grid_point(t[0]), b = grid_point(t[1]), c = grid_point(t[2]);
    const double area = cross(a, b, c);
    if (area == 0)
        return false;
    w[0] = cross(p, b, c) / area;
    w[1] = cross(a, p, c) / area;
    w[2] = cross(a, b, p) / area;
    const double eps = 1e-9;
    return w[0] >= -eps && w[1] >= -eps && w[2] >= -eps;
}

// How many triangles hold each sample point strictly inside the cells
// (four per cell, off every edge and diagonal): one in each wanted cell, none elsewhere.
void expect_each_cell_covered_once(const built &b, const water_sheet_cells &cells) {
    const point2 offsets[] = {{0.2, 0.3}, {0.7, 0.1}, {0.3, 0.8}, {0.85, 0.6}};
    std::vector<int> holding((SIDE - 1) * (SIDE - 1) * 4, 0);
    for (size_t t = 0; t < b.indices.size(); t += 3) {
        int k0 = SIDE, k1 = 0, i0 = SIDE, i1 = 0;
        for (int j = 0; j < 3; j++) {
            const point2 p = grid_point(b.indices[t + j]);
            k0 = std::min(k0, static_cast<int>(p.k));
            k1 = std::max(k1, static_cast<int>(p.k));
            i0 = std::min(i0, static_cast<int>(p.i));
            i1 = std::max(i1, static_cast<int>(p.i));
        }
        for (int k = k0; k < k1; k++)
            for (int i = i0; i < i1; i++)
                for (int o = 0; o < 4; o++) {
                    double w[3];
                    holding[(k * (SIDE - 1) + i) * 4 + o] +=
                        weights(&b.indices[t], {k + offsets[o].k, i + offsets[o].i}, w);
                }
    }
    for (int k = 0; k < SIDE - 1; k++)
        for (int i = 0; i < SIDE - 1; i++) {
            const bool wanted = k >= cells.first_strip && k <= cells.last_strip &&
                                i >= cells.first_cell && i <= cells.last_cell &&
                                (!cells.strip_first ||
                                 (i >= cells.strip_first[k] && i <= cells.strip_last[k]));
            for (int o = 0; o < 4; o++)
                ASSERT_EQ(holding[(k * (SIDE - 1) + i) * 4 + o], wanted ? 1 : 0)
                    << "cell " << k << ", " << i;
        }
}

// No corner of one triangle lies inside an edge of another: the sheet has no
// crack. Only grid points are corners, so the grid points along each edge are checked.
void expect_no_corner_inside_an_edge(const built &b) {
    std::vector<bool> corner(SIDE * SIDE, false);
    for (uint16_t v : b.indices)
        corner[v] = true;
    for (size_t t = 0; t < b.indices.size(); t += 3)
        for (int e = 0; e < 3; e++) {
            const point2 a = grid_point(b.indices[t + e]),
                         c = grid_point(b.indices[t + (e + 1) % 3]);
            const int dk = static_cast<int>(c.k - a.k), di = static_cast<int>(c.i - a.i);
            const int steps = std::max(std::abs(dk), std::abs(di));
            for (int j = 1; j < steps; j++) {
                if ((dk * j) % steps != 0 || (di * j) % steps != 0)
                    continue;
                const int k = static_cast<int>(a.k) + dk * j / steps;
                const int i = static_cast<int>(a.i) + di * j / steps;
                ASSERT_FALSE(corner[k * SIDE + i]) << "point " << k << ", " << i
                                                   << " inside the edge from " << a.k << ", "
                                                   << a.i << " to " << c.k << ", " << c.i;
            }
        }
}

// At every grid point of the cells, the coordinates the triangles interpolate, in texels off the
// point's own; the largest.
double largest_stray_texels(const field &f, const built &b, const water_sheet_cells &cells) {
    double largest = 0;
    for (int k = cells.first_strip; k <= cells.last_strip + 1; k++)
        for (int i = cells.first_cell; i <= cells.last_cell + 1; i++)
            for (size_t t = 0; t < b.indices.size(); t += 3) {
                double w[3];
                if (!weights(&b.indices[t], {static_cast<double>(k), static_cast<double>(i)}, w))
                    continue;
                const uint16_t *c = &b.indices[t];
                auto stray = [&](const std::vector<vec2> &v, double texels) {
                    double x = 0, y = 0;
                    for (int j = 0; j < 3; j++) {
                        x += w[j] * v[c[j]].x;
                        y += w[j] * v[c[j]].y;
                    }
                    const vec2 own = v[k * SIDE + i];
                    return std::max(std::fabs(x - own.x), std::fabs(y - own.y)) * texels;
                };
                largest = std::max({largest, stray(f.scene, 512), stray(f.env, 256)});
            }
    return largest;
}

} // namespace

TEST(WaterSheet, StillWaterIsTwoTrianglesALargeBlock) {
    const water_sheet_cells cells = {40, 47, 20, 27}; // 8 x 8 cells: 4 large blocks
    const built b = build(still_field(), cells);
    EXPECT_EQ(b.indices.size(), 4u * 2 * 3);
    expect_each_cell_covered_once(b, cells);
    expect_no_corner_inside_an_edge(b);
}

// Ranges starting and ending on odd cells leave blocks half wanted; those are drawn cell by cell.
TEST(WaterSheet, EveryWantedCellIsCoveredOnceWhateverTheRange) {
    const water_sheet_cells ranges[] = {{41, 50, 19, 30}, {0, 126, 0, 125}, {3, 3, 7, 7}};
    for (const water_sheet_cells &cells : ranges) {
        SCOPED_TRACE(testing::Message() << cells.first_strip << ".." << cells.last_strip << " x "
                                        << cells.first_cell << ".." << cells.last_cell);
        for (const field &f : {still_field(), crest_field(45, 24, 6.f)}) {
            const built b = build(f, cells);
            expect_each_cell_covered_once(b, cells);
            expect_no_corner_inside_an_edge(b);
        }
    }
}

// A strip's own range cuts its cells anywhere, odd or even, and may leave it empty.
TEST(WaterSheet, StripsCoverOnlyTheirOwnCells) {
    std::vector<int16_t> first(SIDE - 1, 1), last(SIDE - 1, 0);
    const int16_t ranges[][2] = {{21, 26}, {20, 27}, {23, 23}, {1, 0}, {22, 40}, {19, 24}};
    for (int k = 40; k <= 45; k++) {
        first[k] = ranges[k - 40][0];
        last[k] = ranges[k - 40][1];
    }
    const water_sheet_cells cells = {40, 45, 20, 27, first.data(), last.data()};
    for (const field &f : {still_field(), crest_field(42, 24, 3.f)}) {
        const built b = build(f, cells);
        expect_each_cell_covered_once(b, cells);
        expect_no_corner_inside_an_edge(b);
    }
}

TEST(WaterSheet, APolygonsCellsAreThoseItTouchesAndOneMore) {
    // A diamond on a grid of unit cells from 0: corners (5, 3), (7, 5), (5, 7), (3, 5).
    const vec2 diamond[] = {{5, 3}, {7, 5}, {5, 7}, {3, 5}};
    int16_t first[10], last[10];
    water_sheet_polygon_cells(diamond, 4, {0.f, 1.f, 10, 10}, first, last);
    struct {
        int strip, first, last; // first > last: none
    } const expected[] = {
        {0, 1, 0}, // strips 0 to 1 reach x 3 only with their margin: strip 0 not
        {1, 4, 6}, // touches the corner (3, 5)
        {2, 3, 7}, // reaches x 4, where y runs from 4 to 6
        {4, 2, 8}, // holds the corners (5, 3) and (5, 7)
        {8, 4, 6}, // touches the corner (7, 5)
        {9, 1, 0},
    };
    for (const auto &e : expected) {
        SCOPED_TRACE(e.strip);
        if (e.first > e.last) {
            EXPECT_GT(first[e.strip], last[e.strip]);
        } else {
            EXPECT_EQ(first[e.strip], e.first);
            EXPECT_EQ(last[e.strip], e.last);
        }
    }
    // Ranges stop at the grid's edges.
    const vec2 wide[] = {{-20, -20}, {20, -20}, {20, 20}, {-20, 20}};
    water_sheet_polygon_cells(wide, 4, {0.f, 1.f, 10, 10}, first, last);
    EXPECT_EQ(first[0], 0);
    EXPECT_EQ(last[9], 9);
}

TEST(WaterSheet, ARippleIsDrawnFineAndNothingStraysPastTheTolerance) {
    const water_sheet_cells cells = {30, 61, 10, 41};
    const field f = crest_field(45, 24, 5.f);
    const built b = build(f, cells);
    expect_each_cell_covered_once(b, cells);
    expect_no_corner_inside_an_edge(b);
    EXPECT_LE(largest_stray_texels(f, b, cells), 0.25 + 1e-4);
    // The crest's cells are fine, the still water round it in large blocks:
    // far fewer triangles than the 2048 of the fine grid, more than the 128
    // of still water.
    EXPECT_GT(b.indices.size() / 3, 128u + 100u);
    EXPECT_LT(b.indices.size() / 3, 1024u);

    // Coarse blocks everywhere would stray by far more.
    const built coarse = build(still_field(), cells);
    EXPECT_GT(largest_stray_texels(f, coarse, cells), 1.0);
}
