// Outlines shared by pictures and models.
#include "shapes.h"

#include <algorithm>
#include <cmath>

// Holds the ship's outline and two stateless helpers for points in a plane. The outline is built
// on the first call and shared by reference; it is mirrored about x = 0, with the nose at +y.
const std::vector<vec2f> &shapes_ship_outline() {
    static const std::vector<vec2f> outline = {
        {0.00f, 0.44f},   {-0.07f, 0.22f},  {-0.11f, 0.04f}, {-0.34f, -0.16f}, {-0.35f, -0.27f},
        {-0.15f, -0.22f}, {-0.10f, -0.33f}, {0.10f, -0.33f}, {0.15f, -0.22f},  {0.35f, -0.27f},
        {0.34f, -0.16f},  {0.11f, 0.04f},   {0.07f, 0.22f}};
    return outline;
}

vec2f shapes_turn(vec2f p, float a) {
    return {p.x * std::cos(a) - p.y * std::sin(a), p.x * std::sin(a) + p.y * std::cos(a)};
}

float shapes_hex_edge(vec2f p) {
    constexpr float SY = 1.7320508f;
    auto local = [](float x, float y, float ox, float oy) {
        const float cx = (std::floor((x - ox) / 1.0f) + 0.5f) * 1.0f + ox;
        const float cy = (std::floor((y - oy) / SY) + 0.5f) * SY + oy;
        return vec2f{x - cx, y - cy};
    };
    // Hexagon centres form two rectangular grids, the second shifted by half a step each way, and
    // the nearer centre owns the point. The result falls from 0.5 there to 0 on the edge: an
    // offset of (0.5, 0) gives 0.5 - 0.5.
    const vec2f a = local(p.x, p.y, 0, 0), b = local(p.x, p.y, 0.5f, SY * 0.5f);
    const vec2f q = (a.x * a.x + a.y * a.y) < (b.x * b.x + b.y * b.y) ? a : b;
    const float ax = std::fabs(q.x), ay = std::fabs(q.y);
    return 0.5f - std::max(ax * 0.5f + ay * 0.8660254f, ax);
}
