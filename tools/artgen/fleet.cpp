// The player ship, modelled in arena units around the origin: the arena is
// the plane z = 0 seen from +z, the nose points along +y. The foes are in
// foes.cpp.
#include "fleet.h"

#include "foes.h"
#include "noise.h"
#include "parts.h"
#include "shapes.h"

#include <cmath>

namespace {

// Ship hull: light panels, seams and cyan trim; the model maps it from above
// with the nose at the top of the picture.
canvas make_hull_texture() {
    constexpr int N = 256;
    canvas c = canvas_new(N, N);
    canvas_paint_ss(c, 0, 2, [](float x, float y) {
        const float u = x / N, v = y / N;
        const float grain = noise_fbm(u * 16, v * 16, 16, 16, 3, 0.5f, 808);
        const float seam_x = std::fabs(std::fmod(u * 8 + 100, 1.0f) - 0.5f);
        const float seam_y = std::fabs(std::fmod(v * 6 + 100, 1.0f) - 0.5f);
        const float seam =
            std::max(glow_gauss(0.5f - seam_x, 0.04f), glow_gauss(0.5f - seam_y, 0.05f));
        const float trim = glow_gauss(std::fabs(u - 0.5f) - 0.12f, 0.018f);
        const float base = 0.78f + 0.06f * grain;
        rgba col = colour(base, base, base * 1.04f);
        col = mix(col, colour(0.45f, 0.48f, 0.55f), 0.6f * seam);
        col = mix(col, colour(0.2f, 0.9f, 1), trim);
        col.a = 1;
        return col;
    });
    return c;
}

// The player ship: a faceted arrowhead with a raised spine, a cyan canopy
// and two engine glows; textured hull, written normals for crisp facets.
model make_ship() {
    model m{"ship", {}, {}};
    model_material hull = model_paint("hull", v3(1, 1, 1), 0.8f, 60);
    hull.map_kd = "ship-hull.png";
    const int h = model_add_material(m, hull);
    const int belly = model_add_material(m, model_paint("belly", v3(0.35f, 0.4f, 0.5f), 0.3f, 20));
    const int canopy = model_add_material(m, model_paint("canopy", v3(0.15f, 0.75f, 1), 1, 90));
    const int engine = model_add_material(m, model_glow("engine", v3(1, 0.55f, 0.15f)));

    const std::vector<vec2f> &outline = shapes_ship_outline();
    const size_t n = outline.size();
    const vec2f c = {0, -0.03f};
    auto ring = [&](size_t i, float k, float z) {
        return v3(c.x + (outline[i].x - c.x) * k, c.y + (outline[i].y - c.y) * k, z);
    };
    auto uv = [](vec3f p) { return vec2f{p.x / 0.9f + 0.5f, (p.y + 0.45f) / 0.9f}; };
    const vec3f apex = v3(0, 0.0f, 0.13f), keel = v3(0, -0.03f, -0.07f);
    const vec3f inside = v3(0, -0.03f, 0.02f);
    for (size_t i = 0; i < n; i++) {
        const size_t j = (i + 1) % n;
        const vec3f a0 = ring(i, 1, 0), a1 = ring(j, 1, 0);
        const vec3f b0 = ring(i, 0.55f, 0.07f), b1 = ring(j, 0.55f, 0.07f);
        model_add_face(m, h, {a0, a1, b1, b0}, inside, {uv(a0), uv(a1), uv(b1), uv(b0)});
        model_add_face(m, h, {b0, b1, apex}, inside, {uv(b0), uv(b1), uv(apex)});
        const vec3f d0 = ring(i, 0.6f, -0.045f), d1 = ring(j, 0.6f, -0.045f);
        model_add_face(m, belly, {a0, a1, d1, d0}, inside);
        model_add_face(m, belly, {d0, d1, keel}, inside);
    }
    // Canopy: a low diamond on the spine, ahead of the apex.
    const vec3f cin = v3(0, 0.12f, 0.05f);
    const vec3f tip = v3(0, 0.25f, 0.07f), back = v3(0, 0.02f, 0.12f);
    const vec3f l = v3(-0.045f, 0.12f, 0.09f), r = v3(0.045f, 0.12f, 0.09f),
                top = v3(0, 0.12f, 0.14f);
    model_add_face(m, canopy, {tip, r, top}, cin);
    model_add_face(m, canopy, {tip, top, l}, cin);
    model_add_face(m, canopy, {r, back, top}, cin);
    model_add_face(m, canopy, {l, top, back}, cin);
    // Engines: small boxes at the tail.
    for (float sx : {-0.08f, 0.08f}) {
        const vec3f lo = v3(sx - 0.035f, -0.36f, -0.02f), hi = v3(sx + 0.035f, -0.26f, 0.05f);
        const vec3f mid = v3(sx, -0.31f, 0.015f);
        auto p = [&](int x, int y, int z) {
            return v3(x ? hi.x : lo.x, y ? hi.y : lo.y, z ? hi.z : lo.z);
        };
        model_add_face(m, engine, {p(0, 0, 0), p(1, 0, 0), p(1, 0, 1), p(0, 0, 1)}, mid);
        model_add_face(m, engine, {p(0, 0, 1), p(1, 0, 1), p(1, 1, 1), p(0, 1, 1)}, mid);
        model_add_face(m, engine, {p(0, 0, 0), p(0, 1, 0), p(0, 1, 1), p(0, 0, 1)}, mid);
        model_add_face(m, engine, {p(1, 0, 0), p(1, 0, 1), p(1, 1, 1), p(1, 1, 0)}, mid);
    }
    return m;
}

} // namespace

std::vector<model> fleet_make(asset_images &set) {
    assets_add(set, "ship-hull.png", make_hull_texture(), blend_kind::opaque);
    std::vector<model> models = {make_ship()};
    for (model &m : foes_make(set))
        models.push_back(std::move(m));
    return models;
}
