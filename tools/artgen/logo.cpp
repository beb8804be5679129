// The title logo: the game's mark over its name, both drawn as neon tubes.
// The mark is the desktop icon's: the ship breaking out of the arena's ring
// towards the upper right with two shots ahead of it. The name is the bold
// face slanted forward, its letters dark glass outlined by a white-hot tube
// in a cyan glow, over a magenta haze, with a tapering underline. The game
// shows the picture on a square quad whose lower quarter falls below the
// window's edge, so everything sits in the upper three quarters.
#include "logo.h"

#include "fonts.h"
#include "shapes.h"

#include <algorithm>

namespace {

constexpr int SIZE = 512;            // pixels
constexpr vec2f MARK = {256, 146};   // centre of the ring, pixels
constexpr float RING_RADIUS = 84;    // pixels
constexpr float RING_GAP = 0.42f;    // radians either side of the ship's heading
constexpr float SHIP_SCALE = 150;    // pixels per arena unit
constexpr float SHIP_TURN = 0.6f;    // radians clockwise from straight up
constexpr float TUBE_HALF = 1.6f;    // half width of a neon tube's white core, pixels
constexpr int NAME_PIXELS = 120;     // size the name is set at before scaling
constexpr float NAME_WIDTH = 440;    // pixels
constexpr float NAME_CENTRE_Y = 296; // pixels
constexpr float NAME_SLANT = 0.22f;  // forward lean, pixels across per pixel up
constexpr float UNDERLINE_GAP = 16;  // pixels under the letters

// Light of a neon tube whose centre line is at distance d (pixels): a white
// core and a coloured glow around it.
rgba tube(float d, rgba glow, float glow_width) {
    const float core = coverage(std::fabs(d) - TUBE_HALF);
    return add(scale(colour(1, 1, 1), core), scale(glow, glow_exp(std::fabs(d), glow_width)));
}

// Adds light to every pixel from f(p), p the pixel's centre, sampled 2 x 2.
template <typename F> void light(canvas &c, F f) {
    canvas_paint_ss(c, 2, 2, [&](float x, float y) { return f(vec2f{x, y}); });
}

vec2f ahead_of_ship() {
    return shapes_turn({0, -1}, SHIP_TURN);
}

void draw_mark(canvas &logo) {
    const vec2f ahead = ahead_of_ship();
    const float heading = std::atan2(ahead.y, ahead.x);
    // The ring, open where the ship breaks out of it.
    light(logo, [&](vec2f p) {
        const float dx = p.x - MARK.x, dy = p.y - MARK.y;
        const float r = std::sqrt(dx * dx + dy * dy);
        float off = std::fabs(std::atan2(dy, dx) - heading);
        off = std::min(off, 2 * 3.14159265f - off);
        const float open = smoothstep(RING_GAP - 0.08f, RING_GAP + 0.08f, off);
        const rgba ring = tube(r - RING_RADIUS, colour(0.2f, 0.75f, 1, 0.9f), 5);
        const rgba haze =
            scale(colour(0.15f, 0.4f, 1), 0.3f * glow_exp(std::fabs(r - RING_RADIUS), 18));
        return scale(add(ring, haze), open);
    });
    // Two shots leaving the nose through the gap.
    const vec2f side = {-ahead.y, ahead.x};
    for (float s : {-1.f, 1.f}) {
        const vec2f at = {MARK.x + side.x * s * 15, MARK.y + side.y * s * 15};
        const vec2f from = {at.x + ahead.x * 66, at.y + ahead.y * 66};
        const vec2f to = {at.x + ahead.x * 112, at.y + ahead.y * 112};
        light(logo, [&](vec2f p) {
            const float d = sd_segment(p, from, to);
            return tube(d, colour(1, 0.45f, 0.1f, 0.95f), 4);
        });
    }
    // The ship: dark glass inside a white-hot outline with a cyan glow.
    std::vector<vec2f> hull;
    for (const vec2f &q : shapes_ship_outline()) {
        const vec2f t = shapes_turn({q.x * SHIP_SCALE, -(q.y - 0.02f) * SHIP_SCALE}, SHIP_TURN);
        hull.push_back({MARK.x + t.x, MARK.y + t.y});
    }
    canvas_paint_ss(logo, 1, 2, [&](float x, float y) {
        return scale(colour(0.02f, 0.06f, 0.14f, 0.92f), coverage(sd_polygon({x, y}, hull)));
    });
    light(logo, [&](vec2f p) {
        const rgba edge = tube(sd_polygon(p, hull), colour(0.25f, 0.85f, 1, 0.9f), 5);
        return add(edge, scale(colour(0.2f, 0.5f, 1),
                               0.25f * glow_exp(std::fabs(sd_polygon(p, hull)), 16)));
    });
    // Its spine, a thin cyan line from the canopy to the tail.
    const vec2f nose = shapes_turn({0, -0.26f * SHIP_SCALE}, SHIP_TURN);
    const vec2f tail = shapes_turn({0, 0.2f * SHIP_SCALE}, SHIP_TURN);
    light(logo, [&](vec2f p) {
        const float d =
            sd_segment(p, {MARK.x + nose.x, MARK.y + nose.y}, {MARK.x + tail.x, MARK.y + tail.y});
        return scale(colour(0.3f, 0.85f, 1), 0.8f * coverage(d - 1.0f));
    });
}

// The name's coverage on the logo's canvas: set, cropped to its ink, scaled
// to the name's width, slanted and centred on its line.
canvas name_mask(float *top, float *bottom) {
    const canvas set = fonts_text_mask("KELVARIS", NAME_PIXELS, 0);
    int x0 = set.w, x1 = -1, y0 = set.h, y1 = -1;
    for (int y = 0; y < set.h; y++)
        for (int x = 0; x < set.w; x++)
            if (set.at(x, y).a > 0) {
                x0 = std::min(x0, x), x1 = std::max(x1, x);
                y0 = std::min(y0, y), y1 = std::max(y1, y);
            }
    const float k = NAME_WIDTH / static_cast<float>(x1 - x0 + 1);
    const float height = (y1 - y0 + 1) * k;
    *top = NAME_CENTRE_Y - height / 2;
    *bottom = NAME_CENTRE_Y + height / 2;
    canvas mask = canvas_new(SIZE, SIZE);
    const float left = (SIZE - NAME_WIDTH) / 2;
    canvas_paint_ss(mask, 0, 3, [&](float x, float y) {
        // Leaning forward: rows higher up are shifted right.
        const float lean = NAME_SLANT * (y - NAME_CENTRE_Y);
        const float sx = x0 + (x - left + lean) / k, sy = y0 + (y - *top) / k;
        return canvas_sample(set, sx, sy);
    });
    return mask;
}

void draw_name(canvas &logo) {
    float top, bottom;
    const canvas mask = name_mask(&top, &bottom);
    const std::vector<float> sd = canvas_mask_distance(mask);
    canvas haze = mask;
    canvas_blur(haze, 14, false);
    // Magenta haze behind the letters.
    for (size_t i = 0; i < logo.px.size(); i++)
        logo.px[i] = add(logo.px[i], scale(colour(0.85f, 0.15f, 1), 0.9f * haze.px[i].a));
    // Dark glass letters, a little lighter at the top.
    for (int y = 0; y < SIZE; y++)
        for (int x = 0; x < SIZE; x++) {
            const float a = mask.at(x, y).a;
            if (a <= 0)
                continue;
            const float t = clamp01((y - top) / (bottom - top));
            const rgba glass = mix(colour(0.1f, 0.22f, 0.38f), colour(0.02f, 0.05f, 0.14f), t);
            logo.at(x, y) = over(scale(glass, 0.94f * clamp01(a)), logo.at(x, y));
        }
    // The outline tube, along the letters' edge.
    for (int y = 0; y < SIZE; y++)
        for (int x = 0; x < SIZE; x++) {
            const float d = sd[static_cast<size_t>(y) * SIZE + x] + TUBE_HALF;
            if (std::fabs(d) > 40)
                continue;
            logo.at(x, y) = add(logo.at(x, y), tube(d, colour(0.2f, 0.85f, 1, 0.85f), 3.5f));
        }
    // A tapering underline, magenta at the left running into cyan.
    const float y_line = bottom + UNDERLINE_GAP;
    const float x_start = (SIZE - NAME_WIDTH) / 2 - 6, x_end = x_start + NAME_WIDTH + 12;
    light(logo, [&](vec2f p) {
        const float u = clamp01((p.x - x_start) / (x_end - x_start));
        const float half = 2.2f * std::sin(3.14159265f * u) + 0.2f;
        const float d = std::fabs(p.y - y_line) - half;
        const rgba hue = mix(colour(1, 0.3f, 0.9f), colour(0.3f, 0.9f, 1), u);
        const float inside = p.x >= x_start && p.x <= x_end ? 1.f : 0.f;
        const rgba line = add(scale(colour(1, 1, 1), 0.8f * coverage(d)),
                              scale(hue, 0.8f * glow_exp(std::max(d, 0.f), 4)));
        return scale(line, inside * std::sin(3.14159265f * u));
    });
}

} // namespace

void logo_make(asset_images &set) {
    canvas logo = canvas_new(SIZE, SIZE);
    draw_mark(logo);
    draw_name(logo);
    canvas_tonemap(logo, 1.3f);
    assets_add(set, "intro-logo.png", std::move(logo), blend_kind::alpha);
}
