// Sprites. The game draws most of them on quads whose top texture row lies
// towards +y in the arena, the direction of travel, so everything that points
// somewhere points up in the picture.
#include "sprites.h"

#include "shapes.h"

#include <algorithm>
#include <functional>

namespace {

constexpr float PI = 3.14159265f;

using shape_fn = std::function<float(vec2f)>;

float length(vec2f p) {
    return std::sqrt(p.x * p.x + p.y * p.y);
}
vec2f rotate(vec2f p, float a) {
    return {p.x * std::cos(a) - p.y * std::sin(a), p.x * std::sin(a) + p.y * std::cos(a)};
}
shape_fn unite(shape_fn a, shape_fn b) {
    return [a, b](vec2f p) { return std::min(a(p), b(p)); };
}
shape_fn segment(vec2f a, vec2f b, float r) {
    return [=](vec2f p) { return sd_segment(p, a, b) - r; };
}
shape_fn polygon(std::vector<vec2f> v) {
    return [v](vec2f p) { return sd_polygon(p, v); };
}
shape_fn ring(float radius, float half_width) {
    return [=](vec2f p) { return std::fabs(length(p) - radius) - half_width; };
}
// A stroke along an arc of a circle around the origin, angles in radians
// (0 along +x, growing towards +y, which is down in the picture).
shape_fn arc(float radius, float from, float to, float half_width) {
    return [=](vec2f p) {
        float a = std::atan2(p.y, p.x);
        while (a < from)
            a += 2 * PI;
        if (a <= to)
            return std::fabs(length(p) - radius) - half_width;
        const vec2f e0 = {radius * std::cos(from), radius * std::sin(from)};
        const vec2f e1 = {radius * std::cos(to), radius * std::sin(to)};
        return std::min(length({p.x - e0.x, p.y - e0.y}), length({p.x - e1.x, p.y - e1.y})) -
               half_width;
    };
}
// A filled arrowhead whose tip is at tip and which points along angle a.
shape_fn arrowhead(vec2f tip, float a, float size) {
    std::vector<vec2f> v = {{0, 0}, {-size * 0.9f, size * 0.6f}, {-size * 0.9f, -size * 0.6f}};
    for (vec2f &q : v) {
        q = rotate(q, a);
        q = {q.x + tip.x, q.y + tip.y};
    }
    return polygon(v);
}

// A projectile: a hot teardrop, its round head at the front (top) and its
// tail tapering backwards, in a glow that fades out well inside the picture.
canvas make_bolt(int w, int h, rgba core, rgba glow, float head, float tail_length) {
    canvas c = canvas_new(w, h);
    const float hh = static_cast<float>(h) / w; // half height in canvas units
    canvas_paint_ss(c, 0, 3, [&](float x, float y) {
        const vec2f p = {(x - 0.5f * w) / (0.5f * w), (y - 0.5f * h) / (0.5f * w)};
        const float front = -hh * 0.5f, back = front + tail_length * hh * 1.3f;
        const float along = clamp01((p.y - front) / (back - front));
        const float radius = head * (1 - 0.85f * along);
        const float d = sd_segment(p, {0, front}, {0, back}) - radius;
        const float body = d < 0 ? 1 : glow_gauss(d, 0.08f);
        const float hot = 1 - 0.5f * along;
        rgba out = scale(core, hot * body);
        out = add(out, scale(glow, 0.7f * hot * glow_exp(std::max(d, 0.0f), 0.16f)));
        const float window = (1 - smoothstep(0.55f, 0.95f, std::fabs(p.x))) *
                             (1 - smoothstep(hh - 0.5f, hh - 0.05f, std::fabs(p.y)));
        return scale(out, window);
    });
    canvas_tonemap(c, 1.6f);
    return c;
}

// The shield: a bright bubble rim over a faint honeycomb.
canvas make_shield() {
    canvas c = canvas_new(128, 128);
    canvas_paint_ss(c, 0, 2, [](float x, float y) {
        const vec2f p = {x / 64 - 1, y / 64 - 1};
        const float r = length(p);
        const float hex = shapes_hex_edge({p.x * 5.5f, p.y * 5.5f});
        const float cells = glow_gauss(hex, 0.05f) * smoothstep(0.3f, 0.85f, r);
        const float rim = glow_gauss(r - 0.86f, 0.05f) + 0.5f * glow_exp(r - 0.86f, 0.06f);
        rgba out = scale(colour(0.35f, 0.85f, 1), 0.55f * cells + 0.06f);
        out = add(out, scale(colour(0.6f, 0.95f, 1), rim));
        // A highlight as if lit from the upper left.
        out = add(out, scale(colour(1, 1, 1),
                             0.5f * glow_gauss(length({p.x + 0.35f, p.y + 0.4f}), 0.18f)));
        return scale(out, 1 - smoothstep(0.93f, 1.0f, r));
    });
    canvas_tonemap(c, 1.3f);
    return c;
}

// A foe's bomb: a dark red mine with a hot rim, spikes and a menacing glow.
canvas make_bomb() {
    canvas c = canvas_new(64, 64);
    canvas_paint_ss(c, 0, 3, [](float x, float y) {
        const vec2f p = {x / 32 - 1, y / 32 - 1};
        const float r = length(p);
        const float a = std::atan2(p.y, p.x);
        const float spike = std::pow(std::fabs(std::cos(a * 4)), 8.0f);
        const float shell = r - (0.42f + 0.2f * spike);
        rgba out = scale(colour(1, 0.25f, 0.1f), 0.9f * glow_exp(std::max(shell, 0.0f), 0.12f));
        const float body = coverage(shell * 32);
        const float shade = clamp01(1 - length({p.x + 0.15f, p.y + 0.15f}) / 0.5f);
        const rgba metal = colour(0.35f + 0.5f * shade, 0.05f + 0.2f * shade * shade, 0.04f);
        out = over(scale(metal, body), out);
        out = add(out, scale(colour(1, 0.9f, 0.5f), glow_gauss(r, 0.12f)));
        return scale(out, 1 - smoothstep(0.9f, 1.0f, r));
    });
    return c;
}

// The ship seen from above, white, for the reserve-ship row of the HUD.
canvas make_life_icon() {
    canvas c = canvas_new(64, 64);
    std::vector<vec2f> outline;
    for (const vec2f &q : shapes_ship_outline())
        outline.push_back({q.x * 2.1f, -q.y * 2.1f + 0.05f});
    canvas_shape(c, polygon(outline), colour(1, 1, 1), colour(0.7f, 0.9f, 1, 0.5f), 0.06f);
    return c;
}

// A power-up badge: a dark glass disc, a ring in the kind's colour and the
// kind's symbol in white with a glow of the same colour.
canvas make_badge(rgba tint, const shape_fn &symbol) {
    canvas c = canvas_new(128, 128);
    const rgba dark =
        colour(0.04f + 0.15f * tint.r, 0.04f + 0.15f * tint.g, 0.06f + 0.15f * tint.b, 0.7f);
    canvas_shape(
        c, [](vec2f p) { return length(p) - 0.8f; }, dark);
    canvas_shape(c, ring(0.8f, 0.045f), mix(tint, colour(1, 1, 1), 0.35f), scale(tint, 0.7f),
                 0.07f);
    canvas_shape(c, symbol, colour(1, 1, 1), scale(tint, 0.9f), 0.06f);
    // A glassy highlight on the upper left of the disc.
    canvas_paint_ss(c, 1, 2, [](float x, float y) {
        const vec2f p = {x / 64 - 1, y / 64 - 1};
        const float d = length({p.x + 0.25f, p.y + 0.35f});
        return colour(1, 1, 1, 0.12f * glow_gauss(d, 0.35f) * (length(p) < 0.78f));
    });
    return c;
}

shape_fn ship_symbol(float size, vec2f at) {
    std::vector<vec2f> v;
    for (const vec2f &q : shapes_ship_outline())
        v.push_back({at.x + q.x * size, at.y - q.y * size});
    return polygon(v);
}

void make_powerups(asset_images &set) {
    struct badge {
        const char *name;
        rgba tint;
        shape_fn symbol;
    };
    const float w = 0.07f;
    const std::vector<badge> badges = {
        // Three cannons side by side.
        {"powerup-extra-cannon.png", colour(1, 0.55f, 0.1f),
         unite(unite(segment({-0.3f, -0.2f}, {-0.3f, 0.35f}, w), segment({0, -0.45f}, {0, 0.35f}, w)),
               segment({0.3f, -0.2f}, {0.3f, 0.35f}, w))},
        // A shot bouncing off a wall.
        {"powerup-bouncy-shots.png", colour(0.3f, 1, 0.3f),
         unite(unite(segment({-0.5f, -0.35f}, {0, 0.3f}, w), segment({0, 0.3f}, {0.38f, -0.2f}, w)),
               unite(arrowhead({0.5f, -0.38f}, -0.92f, 0.22f),
                     segment({-0.5f, 0.47f}, {0.5f, 0.47f}, 0.04f)))},
        // Cannons firing to both sides.
        {"powerup-side-cannon.png", colour(1, 0.92f, 0.15f),
         unite(unite(segment({-0.3f, 0}, {0.3f, 0}, w), ship_symbol(0.55f, {0, 0})),
               unite(arrowhead({-0.58f, 0}, PI, 0.22f), arrowhead({0.58f, 0}, 0, 0.22f)))},
        // A flame.
        {"powerup-power-shots.png", colour(1, 0.18f, 0.12f),
         [](vec2f p) {
             auto drop = [](vec2f q, float r, float tip) {
                 return std::min(length(q) - r,
                                 sd_polygon(q, {{-r * 0.93f, -r * 0.35f}, {0, -tip}, {r * 0.93f, -r * 0.35f}}));
             };
             const float outer = drop({p.x, p.y - 0.18f}, 0.32f, 0.78f);
             const float inner = drop({p.x, p.y - 0.28f}, 0.15f, 0.42f);
             return std::max(outer, -inner);
         }},
        // A crest.
        {"powerup-shield.png", colour(0.25f, 0.55f, 1),
         [](vec2f p) {
             const float outer = sd_polygon(p, {{-0.42f, -0.45f}, {0.42f, -0.45f}, {0.42f, 0.05f},
                                                {0, 0.52f}, {-0.42f, 0.05f}});
             const float inner = sd_polygon(p, {{-0.27f, -0.31f}, {0.27f, -0.31f}, {0.27f, 0.0f},
                                                {0, 0.32f}, {-0.27f, 0.0f}});
             return std::max(outer, -inner);
         }},
        // One more ship.
        {"powerup-extra-ship.png", colour(0.85f, 0.92f, 1),
         unite(ship_symbol(1.05f, {-0.12f, 0.08f}),
               unite(segment({0.38f, -0.5f}, {0.38f, -0.2f}, 0.05f),
                     segment({0.23f, -0.35f}, {0.53f, -0.35f}, 0.05f)))},
        // A missile curling into a target.
        {"powerup-homing-missile.png", colour(0.1f, 0.95f, 0.85f),
         unite(unite(ring(0.2f, 0.04f), arc(0.45f, 0.5f, 0.5f + 1.5f * PI, 0.055f)),
               arrowhead({0.45f * std::cos(0.5f), 0.45f * std::sin(0.5f)}, 0.5f - PI / 2, 0.2f))},
        // Five beams in a star, as the ship fires them.
        {"powerup-laser.png", colour(1, 0.25f, 0.9f),
         [w](vec2f p) {
             float d = length(p) - 0.12f;
             for (int k = 0; k < 5; k++) {
                 const float a = -PI / 2 + k * 2 * PI / 5;
                 d = std::min(d, sd_segment(p, {0, 0}, {0.58f * std::cos(a), 0.58f * std::sin(a)}) -
                                     w * 0.7f);
             }
             return d;
         }},
    };
    for (const badge &b : badges)
        assets_add(set, b.name, make_badge(b.tint, b.symbol), blend_kind::alpha);
}

// The two-colour pointer: opaque white inside, half-opaque black outline,
// tip on the hot spot (0, 0).
canvas make_cursor() {
    canvas c = canvas_new(32, 32);
    const std::vector<vec2f> arrow = {{0, 0},      {0, 21}, {5, 16.5f}, {9, 25},
                                      {13, 23.2f}, {9, 15}, {15.5f, 15}};
    canvas_paint(c, 0, [&](float x, float y) {
        const float d = sd_polygon({x, y}, arrow);
        if (d <= 0)
            return colour(1, 1, 1, 1);
        if (d <= 1.5f)
            return colour(0, 0, 0, 170 / 255.0f);
        return rgba{};
    });
    return c;
}

// One of the four arrows around the aim point, pointing at it (up).
canvas make_crosshair_arrow() {
    canvas c = canvas_new(64, 64);
    canvas_shape(c, polygon({{0, -0.75f}, {0.62f, 0.45f}, {0, 0.12f}, {-0.62f, 0.45f}}),
                 colour(1, 0.95f, 0.7f), colour(1, 0.6f, 0.1f, 0.8f), 0.1f);
    return c;
}

// A key of the name-entry keyboard, drawn over its label: a glowing frame
// with a nearly clear middle.
canvas make_key(int w, int h, rgba frame, rgba fill, float strength) {
    canvas c = canvas_new(w, h);
    const vec2f half = {static_cast<float>(w) / h - 0.14f, 0.86f};
    canvas_shape(
        c,
        [&](vec2f p) {
            return sd_box(p, {0, 0}, half, 0.3f);
        },
        fill);
    canvas_shape(
        c,
        [&](vec2f p) {
            return std::fabs(sd_box(p, {0, 0}, half, 0.3f)) - 0.045f;
        },
        frame, scale(frame, 0.45f * strength), 0.07f);
    return c;
}

} // namespace

void sprites_make(asset_images &set) {
    assets_add(set, "shot-standard.png",
               make_bolt(32, 64, colour(1, 1, 1), colour(0.2f, 0.85f, 1), 0.2f, 1.0f),
               blend_kind::alpha);
    assets_add(set, "shot-power.png",
               make_bolt(32, 64, colour(1, 0.75f, 0.25f), colour(1, 0.2f, 0.45f), 0.34f, 1.1f),
               blend_kind::alpha);
    assets_add(set, "shield.png", make_shield(), blend_kind::additive);
    assets_add(set, "bomb.png", make_bomb(), blend_kind::alpha);
    assets_add(set, "spaceship-white.png", make_life_icon(), blend_kind::alpha);
    make_powerups(set);
    assets_add(set, "cursor.png", make_cursor(), blend_kind::alpha);
    assets_add(set, "crosshair-arrow.png", make_crosshair_arrow(), blend_kind::alpha);
    const rgba cyan = colour(0.35f, 0.85f, 1), amber = colour(1, 0.75f, 0.2f);
    assets_add(set, "key.png", make_key(64, 64, cyan, colour(0.2f, 0.5f, 0.8f, 0.12f), 0.8f),
               blend_kind::alpha);
    assets_add(set, "key-selected.png", make_key(64, 64, amber, colour(1, 0.7f, 0.3f, 0.22f), 1.6f),
               blend_kind::alpha);
    assets_add(set, "key-big.png", make_key(256, 64, cyan, colour(0.2f, 0.5f, 0.8f, 0.12f), 0.8f),
               blend_kind::alpha);
    assets_add(set, "key-big-selected.png",
               make_key(256, 64, amber, colour(1, 0.7f, 0.3f, 0.22f), 1.6f), blend_kind::alpha);
}
