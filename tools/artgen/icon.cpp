// The icon is drawn at each size rather than shrunk from the largest, with
// strokes kept at least about a pixel wide so the small one stays crisp.
#include "icon.h"

#include "assets.h"
#include "shapes.h"

#include <algorithm>
#include <vector>

namespace {

constexpr float TILE_HALF = 0.92f;    // tile half-size in centred units (-1..1 spans the icon)
constexpr float TILE_CORNER = 0.26f;  // corner radius, centred units
constexpr float RING_RADIUS = 0.60f;  // centred units
constexpr float SHIP_SCALE = 1.55f;   // outline units to centred units
constexpr float SHIP_TURN = 0.6f;     // radians clockwise from straight up
constexpr float SHOT_SPACING = 0.11f; // centred units between the two shot trails

float length(vec2f p) {
    return std::sqrt(p.x * p.x + p.y * p.y);
}

// The ship outline in picture space (y down), nose towards the upper right.
std::vector<vec2f> ship_outline() {
    std::vector<vec2f> v;
    for (const vec2f &q : shapes_ship_outline())
        v.push_back(shapes_turn({q.x * SHIP_SCALE, -q.y * SHIP_SCALE + 0.05f}, SHIP_TURN));
    return v;
}

// Paints a glowing shape as a layer of its own and composites it over c, so
// a glow that sums past full coverage cannot eat into what lies beneath.
template <typename SD> void layer(canvas &c, SD sd, rgba fill, rgba glow, float glow_width) {
    canvas l = canvas_new(c.w, c.h);
    canvas_shape(l, sd, fill, glow, glow_width);
    for (rgba &p : l.px) {
        const float a = std::min(p.a, 1.0f);
        p = {std::min(p.r, a), std::min(p.g, a), std::min(p.b, a), a};
    }
    canvas_blit(c, l, 0, 0);
}

} // namespace

canvas icon_make(int size) {
    canvas c = canvas_new(size, size);
    const float pixel = 2.0f / size; // one pixel in centred units
    auto tile = [](vec2f p) { return sd_box(p, {0, 0}, {TILE_HALF, TILE_HALF}, TILE_CORNER); };

    // The tile: deep water, lighter towards the bottom, with faint ripples
    // spreading from the ship.
    canvas_paint_ss(c, 0, 3, [&](float x, float y) {
        const vec2f p = {x / size * 2 - 1, y / size * 2 - 1};
        const float inside = coverage(tile(p) / pixel);
        if (inside <= 0)
            return rgba{};
        const float t = clamp01(0.5f + 0.5f * p.y);
        rgba water = mix(colour(0.02f, 0.05f, 0.16f), colour(0.02f, 0.24f, 0.38f), t);
        const float r = length(p);
        const float ripple = 0.5f + 0.5f * std::cos(r * 26.0f);
        water = add(water, scale(colour(0.1f, 0.35f, 0.5f), 0.25f * ripple * glow_exp(r, 0.5f)));
        return scale(water, inside);
    });
    // A thin light rim along the tile's edge.
    canvas_shape(
        c,
        [&](vec2f p) { return std::fabs(tile(p) + 1.5f * pixel) - std::max(0.008f, 0.5f * pixel); },
        colour(0.45f, 0.8f, 1, 0.55f));
    // The arena ring behind the ship.
    const float ring_half = std::max(0.022f, 0.6f * pixel);
    layer(
        c, [&](vec2f p) { return std::fabs(length(p) - RING_RADIUS) - ring_half; },
        colour(0.35f, 0.9f, 1), colour(0.2f, 0.6f, 1, 0.8f), 0.08f);
    // Two shot trails from the nose to the ring, hot at their heads.
    const vec2f ahead = shapes_turn({0, -1}, SHIP_TURN);
    const vec2f side = {-ahead.y, ahead.x};
    const float trail_half = std::max(0.018f, 0.6f * pixel);
    for (int s = -1; s <= 1; s += 2) {
        const vec2f from = {ahead.x * 0.62f + side.x * s * SHOT_SPACING,
                            ahead.y * 0.62f + side.y * s * SHOT_SPACING};
        const vec2f to = {ahead.x * 0.9f + side.x * s * SHOT_SPACING,
                          ahead.y * 0.9f + side.y * s * SHOT_SPACING};
        layer(
            c, [&](vec2f p) { return sd_segment(p, from, to) - trail_half; },
            colour(1, 0.85f, 0.45f), colour(1, 0.45f, 0.1f, 0.9f), 0.06f);
    }
    // The ship, white with a cyan glow, and a darker spine for shape.
    const std::vector<vec2f> hull = ship_outline();
    layer(
        c, [&](vec2f p) { return sd_polygon(p, hull); }, colour(1, 1, 1),
        colour(0.3f, 0.85f, 1, 0.9f), 0.07f);
    const vec2f nose = shapes_turn({0, -0.3f * SHIP_SCALE}, SHIP_TURN);
    const vec2f tail = shapes_turn({0, 0.2f * SHIP_SCALE}, SHIP_TURN);
    canvas_shape(
        c, [&](vec2f p) { return sd_segment(p, nose, tail) - std::max(0.02f, 0.6f * pixel); },
        colour(0.25f, 0.55f, 0.8f, 0.8f));
    // No glow may spill outside the tile; its own soft edge stays as painted.
    canvas_paint(c, 0, [&](float x, float y) {
        const vec2f p = {x / size * 2 - 1, y / size * 2 - 1};
        return scale(c.at(static_cast<int>(x), static_cast<int>(y)), clamp01(1 - tile(p) / pixel));
    });
    return c;
}

void icon_write_all(const std::string &folder) {
    for (int size : ICON_SIZES)
        canvas_write_png(icon_make(size), blend_kind::alpha,
                         folder + "/kelvaris-" + std::to_string(size) + ".png");
}
