// Backdrop pictures: a nebula sky box face, the water's reflection map, the
// sphere's glow ring and cell surface, the tube's bands and the four glowing
// wall strips.
#include "backdrop.h"

#include "noise.h"

#include <algorithm>

namespace {

constexpr float PI = 3.14159265f;

// The same face is used on all six sides of the sky box, so every edge must
// meet every other edge, in either direction: near the border the nebula
// fades into a version of itself that is symmetric under the square's
// rotations and mirrors.
canvas make_sky() {
    constexpr int N = 512;
    constexpr uint32_t SEED = 1101;
    auto nebula = [](float u, float v) {
        const float wx = noise_fbm(u * 3, v * 3, 3, 3, 4, 0.5f, SEED + 1);
        const float wy = noise_fbm(u * 3 + 5, v * 3, 3, 3, 4, 0.5f, SEED + 2);
        const float x = u * 4 + 0.8f * wx, y = v * 4 + 0.8f * wy;
        const float cloud = noise_fbm(x, y, 4, 4, 6, 0.55f, SEED + 3);
        const float hue = noise_fbm(u * 2, v * 2, 2, 2, 3, 0.5f, SEED + 4);
        const float dust = noise_fbm(u * 8, v * 8, 8, 8, 5, 0.6f, SEED + 5);
        const float density = smoothstep(-0.15f, 0.6f, cloud);
        const float t = clamp01(0.5f + hue);
        // Violet and deep teal clouds with magenta and cyan edges.
        const float r = lerp(0.05f, 0.30f, t), g = lerp(0.16f, 0.04f, t), b = lerp(0.30f, 0.34f, t);
        const float lit = 1.7f * density * density * (0.7f + 0.5f * dust);
        const float rim = smoothstep(0.25f, 0.45f, cloud) * (1 - smoothstep(0.45f, 0.75f, cloud));
        return rgba{0.008f + r * lit + 0.10f * rim * t, 0.010f + g * lit + 0.08f * rim * (1 - t),
                    0.025f + b * lit + 0.10f * rim, 1};
    };
    canvas raw = canvas_new(N, N);
    canvas_paint(raw, 0, [&](float x, float y) { return nebula(x / N, y / N); });
    canvas sky = canvas_new(N, N);
    canvas_paint(sky, 0, [&](float x, float y) {
        const int ix = static_cast<int>(x), iy = static_cast<int>(y), m = N - 1;
        const int xs[8] = {ix, m - ix, ix, m - ix, iy, m - iy, iy, m - iy};
        const int ys[8] = {iy, iy, m - iy, m - iy, ix, ix, m - ix, m - ix};
        rgba sym;
        for (int k = 0; k < 8; k++)
            sym = add(sym, scale(raw.at(xs[k], ys[k]), 0.125f));
        const float edge = std::min({x, y, N - x, N - y}) / N;
        return mix(sym, raw.at(ix, iy), smoothstep(0.0f, 0.22f, edge));
    });
    // Stars, kept away from the border so no star is cut by a seam.
    noise_rng rng(SEED);
    for (int i = 0; i < 900; i++) {
        const float x = rng.range(16, N - 16), y = rng.range(16, N - 16);
        const float mag = std::pow(rng.uniform(), 6.0f);
        const float temp = rng.uniform();
        const rgba tint = temp < 0.3f   ? colour(0.7f, 0.8f, 1.0f)
                          : temp < 0.8f ? colour(1.0f, 1.0f, 1.0f)
                                        : colour(1.0f, 0.85f, 0.6f);
        const float size = 0.45f + 1.2f * mag;
        const float bright = 0.2f + 1.7f * mag;
        const bool flare = mag > 0.45f;
        const int r = flare ? 12 : 3;
        for (int py = static_cast<int>(y) - r; py <= static_cast<int>(y) + r; py++)
            for (int px = static_cast<int>(x) - r; px <= static_cast<int>(x) + r; px++) {
                if (px < 0 || py < 0 || px >= N || py >= N)
                    continue;
                const float dx = px + 0.5f - x, dy = py + 0.5f - y;
                float v = glow_gauss(std::sqrt(dx * dx + dy * dy), size);
                if (flare)
                    v += 0.35f * (glow_gauss(dy, 0.5f) * glow_exp(dx, 2.5f) +
                                  glow_gauss(dx, 0.5f) * glow_exp(dy, 2.5f));
                rgba &d = sky.at(px, py);
                d = add(d, scale(tint, bright * v));
                d.a = 1;
            }
    }
    canvas_tonemap(sky, 1.6f);
    return sky;
}

// Reflection for the water's ripples. Flat water looks up the centre of the
// map, a deep blue veil that dims the backdrop seen through the water, so
// the play above it reads first; slopes reach the brighter rim and the light.
canvas make_envmap() {
    constexpr int N = 256;
    canvas c = canvas_new(N, N);
    canvas_paint(c, 0, [&](float x, float y) {
        const float u = 2 * x / N - 1, v = 2 * y / N - 1;
        const float r = std::sqrt(u * u + v * v);
        const float sky = noise_fbm(u * 2 + 3, v * 2, 0, 0, 4, 0.5f, 77) * 0.5f + 0.5f;
        const float rim = smoothstep(0.08f, 0.85f, r);
        const float alpha = 0.5f + 0.3f * rim;
        rgba col = colour(lerp(0.01f, 0.16f, sky * rim), lerp(0.03f, 0.45f, rim),
                          lerp(0.08f, 0.8f, rim), alpha);
        // The light sits up and to the left, a white sun with a cyan corona.
        const float dx = u + 0.38f, dy = v + 0.30f;
        const float sun = std::sqrt(dx * dx + dy * dy);
        col = add(col, colour(1.0f, 1.0f, 1.0f, 0.6f * glow_gauss(sun, 0.1f)));
        col = add(col, colour(0.4f, 0.9f, 1.0f, 0.25f * glow_gauss(sun, 0.3f)));
        // A faint magenta bounce on the far side.
        const float ex = u - 0.45f, ey = v - 0.40f;
        col = add(col,
                  colour(1.0f, 0.3f, 0.8f, 0.12f * glow_gauss(std::sqrt(ex * ex + ey * ey), 0.3f)));
        return col;
    });
    return c;
}

// The sphere fills 0.762 of the halo quad's half size: a hot rim there, an
// outer corona with faint rays, nothing at the quad's edge.
canvas make_halo() {
    constexpr int N = 256;
    constexpr float RIM = 24.5f / 32.15625f;
    canvas c = canvas_new(N, N);
    canvas_paint_ss(c, 0, 2, [&](float x, float y) {
        const float u = 2 * x / N - 1, v = 2 * y / N - 1;
        const float r = std::sqrt(u * u + v * v);
        const float angle = std::atan2(v, u) / (2 * PI) + 0.5f;
        const float rays = 0.7f + 0.3f * noise_fbm(angle * 24, 0.5f, 24, 0, 3, 0.5f, 91);
        float rim = glow_gauss(r - RIM, 0.018f);
        float corona = r > RIM ? glow_exp(r - RIM, 0.07f) * rays : smoothstep(RIM - 0.2f, RIM, r);
        const float fade = 1 - smoothstep(0.86f, 1.0f, r);
        rgba light = add(scale(colour(0.75f, 0.95f, 1.0f), 0.4f * rim),
                         scale(colour(0.15f, 0.45f, 1.0f), 0.5f * corona));
        return scale(light, fade);
    });
    return c;
}

// Cells with bright membranes, a nucleus each and grainy insides; the tile is
// twice as wide as high because it wraps twice around and twice pole to pole.
canvas make_sphere() {
    constexpr int W = 512, H = 256;
    constexpr int CX = 14, CY = 7;
    constexpr uint32_t SEED = 3303;
    canvas c = canvas_new(W, H);
    canvas_paint_ss(c, 0, 2, [&](float x, float y) {
        const float u = x / W, v = y / H;
        const float wx = 0.35f * noise_fbm(u * 4, v * 2, 4, 2, 3, 0.5f, SEED + 1);
        const float wy = 0.35f * noise_fbm(u * 4 + 9, v * 2, 4, 2, 3, 0.5f, SEED + 2);
        const noise_cells cell = noise_voronoi(u * CX + wx, v * CY + wy, CX, CY, SEED);
        const float wall = 1 - smoothstep(0.0f, 0.10f, cell.f2 - cell.f1);
        const float glow = 1 - smoothstep(0.0f, 0.35f, cell.f2 - cell.f1);
        const float nucleus = glow_gauss(cell.f1, 0.16f);
        const float grain = 0.5f + 0.5f * noise_fbm(u * 32, v * 16, 32, 16, 3, 0.6f, SEED + 3);
        const float hue = (cell.cell_id & 255) / 255.0f;
        rgba inside = colour(lerp(0.04f, 0.16f, hue), 0.06f, lerp(0.22f, 0.34f, hue));
        inside = scale(inside, 0.5f + 0.6f * grain);
        const rgba nuc = colour(lerp(0.9f, 0.5f, hue), 0.25f, lerp(0.7f, 1.0f, hue));
        rgba col = add(inside, scale(nuc, 0.5f * nucleus));
        col = add(col, scale(colour(0.2f, 0.9f, 0.85f), 0.25f * glow));
        col = add(col, scale(colour(0.75f, 1.0f, 0.95f), 0.5f * wall));
        col.a = 1;
        return col;
    });
    canvas_tonemap(c, 1.3f);
    return c;
}

// Across (u) the ribbon's two flat faces centre on 0 and 0.5 and its edges
// on 0.25 and 0.75; along (v) one glowing segment per tile.
canvas make_dna() {
    constexpr int W = 128, H = 64;
    canvas c = canvas_new(W, H);
    canvas_paint_ss(c, 0, 2, [&](float x, float y) {
        const float u = x / W, v = y / H;
        const float face = std::fabs(std::cos(2 * PI * u)); // 1 on faces, 0 on edges
        const float stripe = glow_gauss(std::min(std::fabs(u - 0.5f), std::min(u, 1 - u)), 0.035f);
        const float seg = std::sin(PI * v);
        const float gap = 1 - glow_gauss(std::min(v, 1 - v), 0.06f);
        rgba col = colour(0.20f + 0.10f * face, 0.07f, 0.40f + 0.15f * face);
        col = scale(col, 0.45f + 0.55f * seg * gap);
        col = add(col, scale(colour(0.45f, 1.0f, 1.0f), 0.5f * stripe * gap));
        col = add(col, scale(colour(1.0f, 0.5f, 1.0f), 0.3f * glow_gauss(v - 0.5f, 0.08f) * face));
        col.a = 1;
        return col;
    });
    canvas_tonemap(c, 1.4f);
    return c;
}

// A wall strip: s runs across the wall (the wall itself at 0.5), t along it
// from one corner to the next, so the ends glow as corner nodes.
canvas make_border(rgba core, rgba glow, float core_width, float glow_width, float strength) {
    constexpr int W = 64, H = 256;
    canvas c = canvas_new(W, H);
    canvas_paint(c, 0, [&](float x, float y) {
        const float s = x / W - 0.5f, t = y / H;
        const float node = glow_gauss(std::min(t, 1 - t), 0.03f);
        const float pulse = 0.85f + 0.15f * std::cos(16 * PI * t);
        rgba col = scale(core, glow_gauss(s, core_width) * (1 + node));
        col = add(col, scale(glow, glow_exp(s, glow_width) * pulse * (0.8f + 0.6f * node)));
        col = scale(col, strength * (1 - smoothstep(0.42f, 0.5f, std::fabs(s))));
        return col;
    });
    canvas_tonemap(c, 1.2f);
    return c;
}

} // namespace

void backdrop_make(asset_images &set) {
    assets_add(set, "bg.png", make_sky(), blend_kind::opaque);
    assets_add(set, "envmap.png", make_envmap(), blend_kind::alpha);
    assets_add(set, "halo.png", make_halo(), blend_kind::additive);
    assets_add(set, "sphere-texture.png", make_sphere(), blend_kind::opaque);
    assets_add(set, "dna-texture.png", make_dna(), blend_kind::opaque);
    assets_add(
        set, "arena-border-blue.png",
        make_border(colour(0.8f, 0.97f, 1.0f), colour(0.1f, 0.55f, 1.0f), 0.05f, 0.09f, 1.5f),
        blend_kind::alpha);
    assets_add(
        set, "arena-border-red.png",
        make_border(colour(1.0f, 0.85f, 0.7f), colour(1.0f, 0.18f, 0.1f), 0.05f, 0.09f, 1.5f),
        blend_kind::alpha);
    assets_add(
        set, "arena-border-0.png",
        make_border(colour(1.0f, 1.0f, 0.75f), colour(1.0f, 0.8f, 0.15f), 0.08f, 0.12f, 1.6f),
        blend_kind::alpha);
    assets_add(set, "arena-border-1.png",
               make_border(colour(0.85f, 0.9f, 1.0f), colour(0.4f, 0.6f, 1.0f), 0.05f, 0.07f, 0.9f),
               blend_kind::alpha);
}
