// The ship and the foes, modelled in arena units around the origin: the
// arena is the plane z = 0 seen from +z, noses point along +y (but for the
// evolved duck's, which the game draws turned half round). Each foe kind
// has its own colour and silhouette: green gem ducks, yellow darting fast
// ducks, blue and violet jar-headed hunters, the steel spiked brute, the
// orange finned dart of the evolved duck, the black star of the ninja and the
// red bomber saucer.
#include "fleet.h"

#include "noise.h"
#include "shapes.h"

#include <cmath>

namespace {

constexpr float PI = 3.14159265f;

vec3f v3(float x, float y, float z) {
    return {x, y, z};
}

vec3f scaled(vec3f p, float k) {
    return {p.x * k, p.y * k, p.z * k};
}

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

// Brute armour: riveted plates with scorched edges, tiling around.
canvas make_armour_texture() {
    constexpr int N = 256;
    canvas c = canvas_new(N, N);
    canvas_paint_ss(c, 0, 2, [](float x, float y) {
        const float u = x / N, v = y / N;
        const noise_cells cell = noise_voronoi(u * 6, v * 6, 6, 6, 909);
        const float edge = 1 - smoothstep(0.0f, 0.08f, cell.f2 - cell.f1);
        const float rivet = glow_gauss(cell.f1, 0.07f);
        const float grime = 0.5f + 0.5f * noise_fbm(u * 12, v * 12, 12, 12, 4, 0.55f, 910);
        const float tone = 0.45f + 0.25f * ((cell.cell_id & 255) / 255.0f) + 0.15f * grime;
        rgba col = colour(tone * 0.8f, tone * 0.9f, tone);
        col = mix(col, colour(0.12f, 0.1f, 0.1f), 0.8f * edge);
        col = mix(col, colour(1, 0.55f, 0.2f), 0.6f * rivet);
        col.a = 1;
        return col;
    });
    return c;
}

// The player ship: a faceted arrowhead with a raised spine, a cyan canopy
// and two engine glows; textured hull, written normals for crisp facets.
model make_ship() {
    model m{"ship", true, {}, {}};
    model_material hull = model_paint("hull", v3(1, 1, 1), 0.8f, 60);
    hull.map_kd = "ship-hull.png";
    const int h = model_add_material(m, hull);
    const int belly = model_add_material(m, model_paint("belly", v3(0.35f, 0.4f, 0.5f), 0.3f, 20));
    const int canopy = model_add_material(m, model_paint("canopy", v3(0.15f, 0.75f, 1), 1, 90));
    const int engine = model_add_material(m, model_paint("engine", v3(1, 0.55f, 0.15f), 0.5f, 30));
    m.materials[engine].ka = v3(1, 0.5f, 0.1f);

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

// A gem: a ring of n points around z between two apexes, facets in two
// alternating materials.
model make_gem(const std::string &name, int sides, float rx, float ry, float top, float bottom,
               vec3f light, vec3f dark) {
    model m{name, true, {}, {}};
    const int a = model_add_material(m, model_paint("facet", light, 0.9f, 70));
    const int b = model_add_material(m, model_paint("facet-dark", dark, 0.6f, 40));
    std::vector<vec3f> ring;
    for (int i = 0; i < sides; i++) {
        const float t = PI / 2 + 2 * PI * i / sides;
        ring.push_back(v3(rx * std::cos(t), ry * std::sin(t), 0));
    }
    const vec3f up = v3(0, 0, top), down = v3(0, 0, -bottom), o = v3(0, 0, 0);
    for (int i = 0; i < sides; i++) {
        const vec3f p = ring[i], q = ring[(i + 1) % sides];
        // A girdle band gives the gem some thickness at its widest.
        const vec3f pu = v3(p.x * 0.92f, p.y * 0.92f, top * 0.18f);
        const vec3f qu = v3(q.x * 0.92f, q.y * 0.92f, top * 0.18f);
        model_add_face(m, i % 2 ? a : b, {p, q, qu, pu}, o);
        model_add_face(m, i % 2 ? b : a, {pu, qu, up}, o);
        model_add_face(m, i % 2 ? a : b, {p, q, down}, o);
    }
    return m;
}

// The jar-headed hunters: a round head over a tapering body, a glowing eye
// band and fins; smooth, so the file carries no normals.
model make_jarhead(const std::string &name, float size, vec3f body, vec3f eye, int fins) {
    model m{name, false, {}, {}};
    const int b = model_add_material(m, model_paint("shell", body, 0.9f, 60));
    const int e = model_add_material(m, model_paint("eye", eye, 1, 90));
    m.materials[e].ka = eye;
    const int d = model_add_material(m, model_paint("trim", scaled(body, 0.35f), 0.4f, 20));
    const std::vector<vec2f> profile = {{0, 0.36f},     {0.17f, 0.33f}, {0.27f, 0.24f},
                                        {0.31f, 0.12f}, {0.31f, 0.02f}, {0.28f, -0.06f},
                                        {0.2f, -0.2f},  {0.1f, -0.3f},  {0, -0.33f}};
    std::vector<vec2f> p;
    for (vec2f q : profile)
        p.push_back({q.x * size, q.y * size});
    model_lathe(m, p, {b, b, b, e, d, b, b, d}, 12, 0);
    for (int i = 0; i < fins; i++) {
        const float a = 2 * PI * i / fins;
        const float c = std::cos(a), s = std::sin(a);
        auto at = [&](float r, float z, float w) {
            return v3(size * (r * c - w * s), size * (r * s + w * c), size * z);
        };
        const vec3f mid = at(0.3f, -0.08f, 0);
        model_add_face(
            m, d, {at(0.22f, -0.02f, 0.02f), at(0.44f, -0.18f, 0.01f), at(0.3f, -0.24f, 0.02f)},
            mid);
        model_add_face(
            m, d, {at(0.22f, -0.02f, -0.02f), at(0.44f, -0.18f, -0.01f), at(0.3f, -0.24f, -0.02f)},
            mid);
        model_add_face(m, d,
                       {at(0.22f, -0.02f, 0.02f), at(0.44f, -0.18f, 0.01f),
                        at(0.44f, -0.18f, -0.01f), at(0.22f, -0.02f, -0.02f)},
                       mid);
        model_add_face(m, d,
                       {at(0.44f, -0.18f, 0.01f), at(0.3f, -0.24f, 0.02f), at(0.3f, -0.24f, -0.02f),
                        at(0.44f, -0.18f, -0.01f)},
                       mid);
    }
    // The fins leave their roots inside the shell; the eye band tells the
    // kind at a glance.
    return m;
}

// The brute: a textured icosahedral core bristling with hot spikes.
model make_brute() {
    model m{"brute", true, {}, {}};
    model_material armour = model_paint("armour", v3(0.9f, 0.95f, 1), 0.7f, 40);
    armour.map_kd = "brute-armour.png";
    const int a = model_add_material(m, armour);
    const int s = model_add_material(m, model_paint("spike", v3(1, 0.45f, 0.1f), 1, 80));
    m.materials[s].ka = v3(0.8f, 0.3f, 0.05f);
    const float t = (1 + std::sqrt(5.0f)) / 2;
    std::vector<vec3f> vert = {{-1, t, 0}, {1, t, 0}, {-1, -t, 0}, {1, -t, 0},
                               {0, -1, t}, {0, 1, t}, {0, -1, -t}, {0, 1, -t},
                               {t, 0, -1}, {t, 0, 1}, {-t, 0, -1}, {-t, 0, 1}};
    for (vec3f &p : vert)
        p = scaled(p, 0.5f / std::sqrt(1 + t * t));
    const int tri[20][3] = {{0, 11, 5}, {0, 5, 1},  {0, 1, 7},   {0, 7, 10}, {0, 10, 11},
                            {1, 5, 9},  {5, 11, 4}, {11, 10, 2}, {10, 7, 6}, {7, 1, 8},
                            {3, 9, 4},  {3, 4, 2},  {3, 2, 6},   {3, 6, 8},  {3, 8, 9},
                            {4, 9, 5},  {2, 4, 11}, {6, 2, 10},  {8, 6, 7},  {9, 8, 1}};
    auto uv = [](vec3f p) {
        const float len = std::sqrt(p.x * p.x + p.y * p.y + p.z * p.z);
        return vec2f{0.5f + std::atan2(p.y, p.x) / (2 * PI), 0.5f + std::asin(p.z / len) / PI};
    };
    const vec3f o;
    for (const auto &f : tri) {
        const vec3f p = vert[f[0]], q = vert[f[1]], r = vert[f[2]];
        const vec3f c = v3((p.x + q.x + r.x) / 3, (p.y + q.y + r.y) / 3, (p.z + q.z + r.z) / 3);
        const float len = std::sqrt(c.x * c.x + c.y * c.y + c.z * c.z);
        const vec3f tip = scaled(c, 0.78f / len);
        // Each face becomes a low plate around the foot of a spike.
        auto foot = [&](vec3f x) {
            return v3(c.x + (x.x - c.x) * 0.45f, c.y + (x.y - c.y) * 0.45f,
                      c.z + (x.z - c.z) * 0.45f);
        };
        const vec3f fp = foot(p), fq = foot(q), fr = foot(r);
        model_add_face(m, a, {p, q, fq, fp}, o, {uv(p), uv(q), uv(fq), uv(fp)});
        model_add_face(m, a, {q, r, fr, fq}, o, {uv(q), uv(r), uv(fr), uv(fq)});
        model_add_face(m, a, {r, p, fp, fr}, o, {uv(r), uv(p), uv(fp), uv(fr)});
        model_add_face(m, s, {fp, fq, tip}, c);
        model_add_face(m, s, {fq, fr, tip}, c);
        model_add_face(m, s, {fr, fp, tip}, c);
    }
    return m;
}

// The evolved duck: an orange dart with four swept fins in a cross and dark
// and glowing tail faces. The game draws it turned half round from its course
// and rolls it about its length as it turns, so its nose points along -y and
// it looks the same from every side.
model make_evolved_duck() {
    model m{"evolved-duck", true, {}, {}};
    const int o = model_add_material(m, model_paint("wing", v3(1, 0.5f, 0.08f), 0.8f, 50));
    const int d = model_add_material(m, model_paint("spine", v3(0.35f, 0.12f, 0.05f), 0.5f, 30));
    const int g = model_add_material(m, model_paint("glow", v3(1, 0.9f, 0.4f), 1, 80));
    m.materials[g].ka = v3(1, 0.8f, 0.3f);
    const vec3f nose = v3(0, -0.42f, 0), tail = v3(0, 0.16f, 0), in = v3(0, -0.05f, 0);
    // Around the length: a fin tip, then the valley to the next fin.
    std::vector<vec3f> ring;
    for (int i = 0; i < 8; i++) {
        const float a = 2 * PI * i / 8;
        const float r = i % 2 ? 0.06f : 0.32f;
        const float y = i % 2 ? 0.04f : 0.28f;
        ring.push_back(v3(r * std::cos(a), y, r * std::sin(a)));
    }
    for (int i = 0; i < 8; i++) {
        const vec3f p = ring[i], q = ring[(i + 1) % 8];
        model_add_face(m, o, {nose, p, q}, in);
        model_add_face(m, (i / 2) % 2 ? g : d, {tail, q, p}, in);
    }
    return m;
}

// A four-bladed star in the plane of x and y, each blade's leading edge the
// sharp, glowing one; turned by 90 degrees about y when along_z.
void add_star(model &m, int blade, int edge, bool along_z) {
    auto place = [along_z](vec3f p) { return along_z ? v3(p.z, p.y, -p.x) : p; };
    const vec3f up = place(v3(0, 0, 0.1f)), down = place(v3(0, 0, -0.1f)), o;
    std::vector<vec3f> ring;
    for (int i = 0; i < 8; i++) {
        const float a = PI / 2 + 2 * PI * i / 8 + (i % 2 ? 0.25f : 0);
        const float r = i % 2 ? 0.12f : 0.42f;
        ring.push_back(place(v3(r * std::cos(a), r * std::sin(a), 0)));
    }
    for (int i = 0; i < 8; i++) {
        const vec3f p = ring[i], q = ring[(i + 1) % 8];
        model_add_face(m, i % 2 ? blade : edge, {p, q, up}, o);
        model_add_face(m, i % 2 ? edge : blade, {p, q, down}, o);
    }
}

// The ninja: a throwing star of three crossed pairs of blades, black with
// violet edges, so it shows its blades however the game rolls it while it
// hunts (and spins flat when hit).
model make_ninja() {
    model m{"ninja", true, {}, {}};
    const int k = model_add_material(m, model_paint("blade", v3(0.16f, 0.16f, 0.2f), 1, 100));
    const int e = model_add_material(m, model_paint("edge", v3(0.7f, 0.25f, 1), 1, 90));
    m.materials[e].ka = v3(0.5f, 0.15f, 0.8f);
    add_star(m, k, e, false);
    add_star(m, k, e, true);
    // A hub ring on both faces.
    model_lathe(m, {{0, 0.13f}, {0.07f, 0.1f}, {0.07f, -0.1f}, {0, -0.13f}}, {e, k, e}, 8, 0);
    return m;
}

// The bomber: a red saucer with a dark dome, a ring of yellow lights and a
// bomb bay underneath; smooth, no written normals.
model make_bomber() {
    model m{"bomber", false, {}, {}};
    const int r = model_add_material(m, model_paint("hull", v3(0.9f, 0.12f, 0.08f), 0.9f, 60));
    const int d = model_add_material(m, model_paint("dome", v3(0.2f, 0.05f, 0.08f), 1, 100));
    const int l = model_add_material(m, model_paint("lights", v3(1, 0.85f, 0.2f), 1, 60));
    m.materials[l].ka = v3(1, 0.8f, 0.2f);
    const int b = model_add_material(m, model_paint("bay", v3(0.25f, 0.22f, 0.2f), 0.3f, 10));
    model_lathe(m,
                {{0, 0.2f},
                 {0.1f, 0.18f},
                 {0.15f, 0.1f},
                 {0.2f, 0.06f},
                 {0.38f, 0.02f},
                 {0.4f, -0.01f},
                 {0.34f, -0.05f},
                 {0.16f, -0.08f},
                 {0.1f, -0.13f},
                 {0, -0.14f}},
                {d, d, r, r, l, r, r, b, b}, 14, 0);
    return m;
}

} // namespace

std::vector<model> fleet_make(asset_images &set) {
    assets_add(set, "ship-hull.png", make_hull_texture(), blend_kind::opaque);
    assets_add(set, "brute-armour.png", make_armour_texture(), blend_kind::opaque);
    return {make_ship(),
            make_gem("sitting-duck", 8, 0.34f, 0.34f, 0.2f, 0.26f, v3(0.3f, 0.95f, 0.35f),
                     v3(0.05f, 0.45f, 0.15f)),
            make_jarhead("jarhead", 1.0f, v3(0.25f, 0.4f, 1), v3(0.9f, 0.95f, 1), 3),
            make_brute(),
            make_evolved_duck(),
            make_ninja(),
            make_gem("fast-duck", 4, 0.24f, 0.4f, 0.14f, 0.14f, v3(1, 0.9f, 0.2f),
                     v3(0.6f, 0.45f, 0.05f)),
            make_jarhead("fast-jarhead", 0.88f, v3(0.8f, 0.25f, 1), v3(1, 0.5f, 0.9f), 4),
            make_bomber()};
}
