// The water sheet's triangles, fine where the ripples bend the texture
// coordinates unevenly and in coarse blocks of two by two cells elsewhere.
#include "rendering/fx/water_sheet.h"

#include <algorithm>
#include <cmath>

namespace {

struct sheet {
    const vec2 *scene, *env;
    int side;
    water_sheet_cells cells;
    water_sheet_tolerance tolerance;
    uint16_t *out;
    int count;
};

// How each block is drawn, with a border of blocks that draw nothing: the
// largest grid has 64 blocks a side. Four coarse blocks two by two, aligned
// on even blocks, may make one large block, drawn as one.
enum block_kind : uint8_t { BLOCK_NONE, BLOCK_FINE, BLOCK_COARSE, BLOCK_LARGE };
constexpr int MAX_BLOCKS = 64 + 2;
block_kind kinds[MAX_BLOCKS][MAX_BLOCKS];

uint16_t point(const sheet &s, int k, int i) {
    return static_cast<uint16_t>(k * s.side + i);
}

void triangle(sheet &s, uint16_t a, uint16_t b, uint16_t c) {
    s.out[s.count++] = a;
    s.out[s.count++] = b;
    s.out[s.count++] = c;
}

// The two triangles of a strip's cell: the diagonal runs from (k + 1, i) to (k, i + 1).
void fine_cell(sheet &s, int k, int i) {
    triangle(s, point(s, k, i), point(s, k + 1, i), point(s, k, i + 1));
    triangle(s, point(s, k, i + 1), point(s, k + 1, i), point(s, k + 1, i + 1));
}

bool cell_wanted(const sheet &s, int k, int i) {
    if (k < s.cells.first_strip || k > s.cells.last_strip || i < s.cells.first_cell ||
        i > s.cells.last_cell)
        return false;
    return !s.cells.strip_first || (i >= s.cells.strip_first[k] && i <= s.cells.strip_last[k]);
}

// Whether the coordinates at point m stray from the mean of those at a and b
// by no more than the tolerance.
bool between(const sheet &s, int m, int a, int b) {
    auto close = [](const vec2 *c, int m, int a, int b, float texels_per_unit, float texels) {
        return std::fabs(c[m].x - (c[a].x + c[b].x) * 0.5f) * texels_per_unit <= texels &&
               std::fabs(c[m].y - (c[a].y + c[b].y) * 0.5f) * texels_per_unit <= texels;
    };
    return close(s.scene, m, a, b, s.tolerance.scene_texels_per_unit, s.tolerance.texels) &&
           close(s.env, m, a, b, s.tolerance.env_texels_per_unit, s.tolerance.texels);
}

// Block (a, b) holds cells 2b and 2b + 1 of strips 2a and 2a + 1. It can be
// coarse when all four cells are wanted and the middles of its edges and its
// centre lie between their ends.
block_kind kind_of_block(const sheet &s, int a, int b) {
    const int k = 2 * a, i = 2 * b;
    int wanted = 0;
    for (int dk = 0; dk < 2; dk++)
        for (int di = 0; di < 2; di++)
            wanted += cell_wanted(s, k + dk, i + di);
    if (wanted == 0)
        return BLOCK_NONE;
    if (wanted < 4)
        return BLOCK_FINE;
    auto p = [&](int dk, int di) { return (k + dk) * s.side + i + di; };
    const bool even =
        between(s, p(1, 0), p(0, 0), p(2, 0)) && between(s, p(1, 2), p(0, 2), p(2, 2)) &&
        between(s, p(0, 1), p(0, 0), p(0, 2)) && between(s, p(2, 1), p(2, 0), p(2, 2)) &&
        between(s, p(1, 1), p(2, 0), p(0, 2));
    return even ? BLOCK_COARSE : BLOCK_FINE;
}

// Large block (a, b) holds blocks 2a, 2a + 1 by 2b, 2b + 1 (indices into
// kinds). Whatever the triangles drawn over it (two, or a fan round its
// centre), their corners are its grid points, so no coordinate they
// interpolate strays from a plane by more than the points themselves do: it
// can be large when every point lies within half the tolerance of the plane
// through three of its corners.
bool large_block_even(const sheet &s, int k, int i) {
    auto p = [&](int dk, int di) { return (k + dk) * s.side + i + di; };
    auto flat = [&](const vec2 *c, float texels_per_unit) {
        const vec2 o = c[p(0, 0)], along_k = c[p(4, 0)], along_i = c[p(0, 4)];
        const float limit = s.tolerance.texels * 0.5f / texels_per_unit;
        for (int dk = 0; dk <= 4; dk++)
            for (int di = 0; di <= 4; di++) {
                const float u = dk * 0.25f, v = di * 0.25f;
                const vec2 c_at = c[p(dk, di)];
                const float x = o.x + (along_k.x - o.x) * u + (along_i.x - o.x) * v;
                const float y = o.y + (along_k.y - o.y) * u + (along_i.y - o.y) * v;
                if (std::fabs(c_at.x - x) > limit || std::fabs(c_at.y - y) > limit)
                    return false;
            }
        return true;
    };
    return flat(s.scene, s.tolerance.scene_texels_per_unit) &&
           flat(s.env, s.tolerance.env_texels_per_unit);
}

// A block drawn as a fan round point (ck, ci) through the ring, or as two
// triangles cut along the strips' diagonal when the ring is its four corners.
void fan_or_pair(sheet &s, const uint16_t *ring, int n, int ck, int ci) {
    if (n == 4) {
        triangle(s, ring[0], ring[1], ring[3]);
        triangle(s, ring[3], ring[1], ring[2]);
        return;
    }
    const uint16_t centre = point(s, ck, ci);
    for (int j = 0; j < n; j++)
        triangle(s, centre, ring[j], ring[(j + 1) % n]);
}

// The ring of a large block with corner (k, i): its corners, and every point
// along its edges where the triangles beyond have a corner: each point
// beside a fine block, and the middle of an edge beside blocks drawn on
// their own (not another large block, nor nothing).
void large_block(sheet &s, int a, int b, int k, int i) {
    // The two blocks beyond each edge, in the ring's order, and where the edge runs.
    struct side {
        block_kind first, second;
        int k0, i0, dk, di; // the edge's first point and its step
    };
    const side sides[4] = {
        {kinds[a][b - 1], kinds[a + 1][b - 1], k, i, 1, 0},             // i low, k rising
        {kinds[a + 2][b], kinds[a + 2][b + 1], k + 4, i, 0, 1},         // k high, i rising
        {kinds[a + 1][b + 2], kinds[a][b + 2], k + 4, i + 4, -1, 0},    // i high, k falling
        {kinds[a - 1][b + 1], kinds[a - 1][b], k, i + 4, 0, -1},        // k low, i falling
    };
    uint16_t ring[16];
    int n = 0;
    for (const side &e : sides) {
        auto drawn_in_blocks = [](block_kind kind) {
            return kind == BLOCK_FINE || kind == BLOCK_COARSE;
        };
        const bool middle = drawn_in_blocks(e.first) || drawn_in_blocks(e.second);
        for (int j = 0; j < 4; j++) {
            const bool fine_beyond = (j < 2 ? e.first : e.second) == BLOCK_FINE;
            if (j == 0 || (j == 2 && (middle || fine_beyond)) || (j % 2 == 1 && fine_beyond))
                ring[n++] = point(s, e.k0 + e.dk * j, e.i0 + e.di * j);
        }
    }
    fan_or_pair(s, ring, n, k + 2, i + 2);
}

} // namespace

int water_sheet_build(const vec2 *scene, const vec2 *env, int side, const water_sheet_cells &cells,
                      const water_sheet_tolerance &tolerance, uint16_t *indices) {
    sheet s = {scene, env, side, cells, tolerance, indices, 0};
    const int first_a = cells.first_strip / 2, last_a = cells.last_strip / 2;
    const int first_b = cells.first_cell / 2, last_b = cells.last_cell / 2;
    const int blocks_a = last_a - first_a + 3, blocks_b = last_b - first_b + 3;
    for (int a = 0; a < blocks_a; a++)
        for (int b = 0; b < blocks_b; b++) {
            const int ba = first_a + a - 1, bb = first_b + b - 1;
            const bool inside = a > 0 && b > 0 && a < blocks_a - 1 && b < blocks_b - 1;
            kinds[a][b] = inside ? kind_of_block(s, ba, bb) : BLOCK_NONE;
        }
    // Large blocks stand on even blocks of the whole grid, whatever the cells wanted.
    for (int a = 1 + first_a % 2; a + 1 < blocks_a - 1; a += 2)
        for (int b = 1 + first_b % 2; b + 1 < blocks_b - 1; b += 2) {
            if (kinds[a][b] != BLOCK_COARSE || kinds[a + 1][b] != BLOCK_COARSE ||
                kinds[a][b + 1] != BLOCK_COARSE || kinds[a + 1][b + 1] != BLOCK_COARSE ||
                !large_block_even(s, 2 * (first_a + a - 1), 2 * (first_b + b - 1)))
                continue;
            kinds[a][b] = kinds[a + 1][b] = kinds[a][b + 1] = kinds[a + 1][b + 1] = BLOCK_LARGE;
        }
    for (int a = 1; a < blocks_a - 1; a++)
        for (int b = 1; b < blocks_b - 1; b++) {
            const int k = 2 * (first_a + a - 1), i = 2 * (first_b + b - 1);
            if (kinds[a][b] == BLOCK_LARGE) {
                // Drawn once, from its first block.
                if ((first_a + a - 1) % 2 == 0 && (first_b + b - 1) % 2 == 0)
                    large_block(s, a, b, k, i);
                continue;
            }
            if (kinds[a][b] != BLOCK_COARSE) {
                for (int dk = 0; dk < 2; dk++)
                    for (int di = 0; di < 2; di++)
                        if (cell_wanted(s, k + dk, i + di))
                            fine_cell(s, k + dk, i + di);
                continue;
            }
            const bool below = kinds[a][b - 1] == BLOCK_FINE, above = kinds[a][b + 1] == BLOCK_FINE;
            const bool left = kinds[a - 1][b] == BLOCK_FINE, right = kinds[a + 1][b] == BLOCK_FINE;
            // The corners and the middles of the edges shared with blocks drawn fine.
            uint16_t ring[8];
            int n = 0;
            ring[n++] = point(s, k, i);
            if (below)
                ring[n++] = point(s, k + 1, i);
            ring[n++] = point(s, k + 2, i);
            if (right)
                ring[n++] = point(s, k + 2, i + 1);
            ring[n++] = point(s, k + 2, i + 2);
            if (above)
                ring[n++] = point(s, k + 1, i + 2);
            ring[n++] = point(s, k, i + 2);
            if (left)
                ring[n++] = point(s, k, i + 1);
            fan_or_pair(s, ring, n, k + 1, i + 1);
        }
    return s.count;
}

void water_sheet_polygon_cells(const vec2 *polygon, int points, const water_sheet_grid &grid,
                               int16_t *first, int16_t *last) {
    for (int k = 0; k < grid.strips; k++) {
        // The strip widened by a cell each way, so its neighbours' margin is in it too.
        const float x0 = grid.origin + grid.cell * static_cast<float>(k - 1);
        const float x1 = grid.origin + grid.cell * static_cast<float>(k + 2);
        float low = INFINITY, high = -INFINITY;
        for (int v = 0; v < points; v++) {
            vec2 a = polygon[v], b = polygon[(v + 1) % points];
            if (a.x > b.x)
                std::swap(a, b);
            if (b.x < x0 || a.x > x1)
                continue;
            // The edge clipped to the widened strip; both ends bound the polygon's part in it.
            float ya = a.y, yb = b.y;
            if (b.x > a.x) {
                auto y_at = [&](float x) { return a.y + (b.y - a.y) * (x - a.x) / (b.x - a.x); };
                ya = y_at(std::max(a.x, x0));
                yb = y_at(std::min(b.x, x1));
            }
            low = std::min({low, ya, yb});
            high = std::max({high, ya, yb});
        }
        if (low > high) {
            first[k] = 1;
            last[k] = 0;
            continue;
        }
        auto cell_of = [&](float y, int offset) {
            const int i = static_cast<int>(std::floor((y - grid.origin) / grid.cell)) + offset;
            return static_cast<int16_t>(std::clamp(i, 0, grid.cells_per_strip - 1));
        };
        first[k] = cell_of(low, -1);
        last[k] = cell_of(high, 1);
    }
}
