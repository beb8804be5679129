// Effect pictures. The strips hold 16 square frames side by side, frame 0 at
// the left; the game grows and spins the sprite on its own, so the frames
// mostly change colour, shape and coverage.
#include "effects.h"

#include "noise.h"

#include <algorithm>
#include <functional>

namespace {

constexpr float PI = 3.14159265f;
constexpr int FRAMES = 16;

// Draws frame k of a strip with f(frame, t, x, y) where t runs 0..1 over the
// animation and (x, y) spans -1..1 inside the frame.
canvas make_strip(int frame_size, const std::function<rgba(int, float, float, float)> &f) {
    canvas c = canvas_new(frame_size * FRAMES, frame_size);
    const float half = 0.5f * frame_size;
    canvas_paint_ss(c, 0, 2, [&](float x, float y) {
        const int k = std::min(FRAMES - 1, static_cast<int>(x / frame_size));
        const float fx = (x - k * frame_size - half) / half, fy = (y - half) / half;
        return f(k, k / float(FRAMES - 1), fx, fy);
    });
    return c;
}

// A colour ramp through a few stops at even spacing, t in 0..1.
rgba ramp(const std::vector<rgba> &stops, float t) {
    const float x = clamp01(t) * (stops.size() - 1);
    const size_t i = std::min(stops.size() - 2, static_cast<size_t>(x));
    return mix(stops[i], stops[i + 1], x - i);
}

// A fireball that grows from a bright core: at first a small white-hot
// heart with soft yellow and orange edges, then a swelling ball of
// turbulent flame whose centre cools from yellow to red, then smoke that
// thins through holes and fades over the last frames (never a hard disc, and
// never an empty frame before the end). Stops run from hottest to coldest.
canvas make_fireball(const std::vector<rgba> &stops, uint32_t seed) {
    return make_strip(128, [&](int, float t, float x, float y) {
        const float r = std::sqrt(x * x + y * y);
        const float spread = 0.9f + 0.25f * t;
        const float n = noise_fbm(x * 2.2f / spread + 10, y * 2.2f / spread, 0, 0, 5, 0.55f, seed);
        const float n2 = noise_fbm(x * 5 / spread, y * 5 / spread + 4, 0, 0, 4, 0.5f, seed + 9);
        // Quick growth that slows, with a ragged, turbulent edge.
        const float grown = 1 - std::pow(1 - t, 2.2f);
        const float radius = (0.3f + 0.58f * grown) * (1 + 0.3f * n);
        const float body = 1 - smoothstep(radius * 0.6f, radius * 1.05f, r);
        // Heat: highest in the middle, cooling from the edge inwards as the
        // ball grows, stirred by the turbulence.
        const float inner = clamp01(1 - r / (radius + 0.01f));
        const float heat = clamp01(inner * (1.7f - 0.9f * t) + 0.3f * n2 - 0.3f * t);
        const rgba col = ramp(stops, 1 - heat);
        // Holes open from the thin parts of the cloud as it burns out.
        const float density = 0.6f + 0.45f * n2 - 0.3f * r / (radius + 0.01f);
        const float cut = std::pow(t, 1.6f) * 0.6f;
        const float dissolve = smoothstep(cut - 0.15f, cut + 0.15f, density);
        const float fade = 1 - smoothstep(0.45f, 1.15f, t);
        const float a = body * dissolve * fade;
        rgba out = scale(col, a);
        // The bright core of the first frames, soft-edged.
        const float core = glow_gauss(r, 0.16f + 0.25f * t) * std::pow(1 - t, 3.0f);
        out = add(out, scale(colour(1, 1, 0.9f), 0.9f * core * (1 - out.a)));
        return out;
    });
}

// A spawn flare: a hot point with long spikes that shrink and fade.
canvas make_flare() {
    return make_strip(64, [](int, float t, float x, float y) {
        const float r = std::sqrt(x * x + y * y);
        const float fade = std::pow(1 - t, 1.5f);
        const float len = 0.9f - 0.4f * t;
        const float spikes = glow_gauss(y, 0.05f) * glow_exp(x, len * 0.35f) +
                             glow_gauss(x, 0.05f) * glow_exp(y, len * 0.35f);
        const float u = (x + y) * 0.7071f, v = (x - y) * 0.7071f;
        const float diag = glow_gauss(u, 0.04f) * glow_exp(v, len * 0.15f) +
                           glow_gauss(v, 0.04f) * glow_exp(u, len * 0.15f);
        rgba out = scale(colour(1, 1, 1), fade * (glow_gauss(r, 0.12f) + 0.8f * spikes));
        out = add(out, scale(colour(0.3f, 1, 1), fade * (0.6f * glow_exp(r, 0.25f) + 0.5f * diag)));
        return scale(out, 1 - smoothstep(0.85f, 1.0f, r));
    });
}

// A shock ring that thins and fades while the game grows it.
canvas make_ring(rgba hot, rgba cool, uint32_t seed) {
    return make_strip(128, [&](int, float t, float x, float y) {
        const float r = std::sqrt(x * x + y * y);
        const float angle = std::atan2(y, x) / (2 * PI) + 0.5f;
        const float wobble = noise_fbm(angle * 12, t * 3, 12, 0, 3, 0.5f, seed);
        const float radius = 0.55f + 0.25f * t + 0.03f * wobble;
        const float width = 0.12f * (1 - 0.7f * t);
        const float band = glow_gauss(r - radius, width);
        const float trail = r < radius ? glow_exp(radius - r, 0.18f) * 0.35f : 0;
        const float fade = std::pow(1 - t, 1.3f) * (0.8f + 0.2f * wobble);
        rgba out = add(scale(mix(hot, cool, t), band), scale(cool, trail));
        out =
            add(out, scale(colour(1, 1, 1), 0.7f * glow_gauss(r - radius, width * 0.3f) * (1 - t)));
        return scale(out, fade * (1 - smoothstep(0.92f, 1.0f, r)));
    });
}

// A starburst with n rays: laser bounces, bomb flashes, muzzle flashes.
canvas make_burst(int size, int rays, rgba core, rgba glow, float ray_length, float phase) {
    canvas c = canvas_new(size, size);
    canvas_paint_ss(c, 0, 2, [&](float x, float y) {
        const float u = 2 * x / size - 1, v = 2 * y / size - 1;
        const float r = std::sqrt(u * u + v * v);
        const float a = std::atan2(v, u) + phase;
        const float ray = std::pow(std::fabs(std::cos(a * rays * 0.5f)), 24.0f);
        rgba out = scale(core, glow_gauss(r, 0.16f));
        out = add(out, scale(glow, 0.8f * glow_exp(r, 0.22f)));
        out = add(out, scale(mix(glow, core, 0.4f), ray * glow_exp(r, ray_length)));
        return scale(out, 1 - smoothstep(0.8f, 1.0f, r));
    });
    canvas_tonemap(c, 1.5f);
    return c;
}

// A ribbon texture: s across (core at 0.5), t along from the front (0) to
// the tail (1); lead is the part before the owner where it brightens in.
canvas make_trail(int w, int h, rgba core, rgba glow, float lead, float core_width, bool blades) {
    canvas c = canvas_new(w, h);
    canvas_paint_ss(c, 0, 2, [&](float x, float y) {
        const float s = x / w - 0.5f, t = y / h;
        const float along =
            t < lead ? smoothstep(0, lead, t) : std::pow(1 - (t - lead) / (1 - lead), 1.6f);
        float body = glow_gauss(s, core_width);
        if (blades)
            body = 0.6f * body + glow_gauss(std::fabs(s) - 0.22f, 0.035f) * (1 - t);
        rgba out = add(scale(core, body), scale(glow, 0.7f * glow_exp(s, 0.09f)));
        return scale(out, along * (1 - smoothstep(0.3f, 0.48f, std::fabs(s))));
    });
    canvas_tonemap(c, 1.4f);
    return c;
}

// The laser's body: a white-hot core in a magenta sheath, the same all along
// so that bends at bounce points stay seamless.
canvas make_laser_segment() {
    canvas c = canvas_new(64, 64);
    canvas_paint(c, 0, [](float x, float) {
        const float s = x / 64 - 0.5f;
        rgba out = scale(colour(1, 0.9f, 1), glow_gauss(s, 0.05f));
        out = add(out, scale(colour(1, 0.15f, 0.75f), 0.9f * glow_exp(s, 0.1f)));
        return scale(out, 1 - smoothstep(0.4f, 0.5f, std::fabs(s)));
    });
    canvas_tonemap(c, 1.6f);
    return c;
}

} // namespace

void effects_make(asset_images &set) {
    const std::vector<rgba> fire = {colour(1, 1, 0.85f),         colour(1, 0.85f, 0.3f),
                                    colour(1, 0.45f, 0.08f),     colour(0.75f, 0.12f, 0.05f),
                                    colour(0.25f, 0.08f, 0.07f), colour(0.10f, 0.07f, 0.08f)};
    const std::vector<rgba> ice = {colour(0.9f, 1, 1),          colour(0.4f, 0.95f, 1),
                                   colour(0.15f, 0.5f, 1),      colour(0.25f, 0.12f, 0.7f),
                                   colour(0.12f, 0.06f, 0.25f), colour(0.06f, 0.05f, 0.12f)};
    assets_add(set, "explosion.png", make_fireball(fire, 501), blend_kind::alpha);
    assets_add(set, "blue-explosion.png", make_fireball(ice, 502), blend_kind::alpha);
    assets_add(set, "flare.png", make_flare(), blend_kind::alpha);
    assets_add(set, "ring.png", make_ring(colour(1, 0.95f, 0.6f), colour(1, 0.5f, 0.1f), 503),
               blend_kind::additive);
    assets_add(set, "blue-ring.png", make_ring(colour(0.7f, 1, 1), colour(0.1f, 0.4f, 1), 504),
               blend_kind::additive);
    assets_add(set, "laser-segment.png", make_laser_segment(), blend_kind::additive);
    assets_add(set, "laser-bounce.png",
               make_burst(64, 5, colour(1, 0.9f, 1), colour(1, 0.2f, 0.8f), 0.3f, 0),
               blend_kind::additive);
    assets_add(set, "bomb-flash.png",
               make_burst(128, 8, colour(1, 1, 0.8f), colour(1, 0.45f, 0.1f), 0.35f, 0.3f),
               blend_kind::additive);
    assets_add(set, "shot-particle.png",
               make_burst(64, 4, colour(1, 1, 1), colour(0.3f, 0.9f, 1), 0.3f, 0.785f),
               blend_kind::alpha);
    assets_add(set, "power-shot-particle.png",
               make_burst(64, 6, colour(1, 1, 0.8f), colour(1, 0.35f, 0.6f), 0.35f, 0.2f),
               blend_kind::alpha);
    assets_add(
        set, "duck-trail.png",
        make_trail(64, 128, colour(1, 0.95f, 0.6f), colour(1, 0.55f, 0.1f), 0.15f, 0.09f, false),
        blend_kind::alpha);
    assets_add(
        set, "ninja-trail.png",
        make_trail(64, 128, colour(1, 0.8f, 1), colour(0.7f, 0.1f, 0.9f), 0.15f, 0.06f, true),
        blend_kind::alpha);
    assets_add(
        set, "shot-homing.png",
        make_trail(32, 128, colour(0.9f, 1, 0.9f), colour(0.2f, 1, 0.6f), 0.02f, 0.12f, false),
        blend_kind::alpha);
}
