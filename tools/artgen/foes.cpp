// The foes, modelled in arena units around the origin, the arena being the
// plane z = 0 seen from +z. Each kind has its own colour and silhouette and,
// like the power-up badges, glowing accents on a darker body: a green gem
// with a glowing table and belt held by four claws, a yellow diamond with
// swept fins, blue and violet jar-headed hunters with a glowing visor, crown
// and exhaust, the steel brute bristling with spikes whose tips glow hot,
// the orange dart of the evolved duck with a glowing nose and engine, the
// ninja's dark star of blades with violet edges round a glowing hub, and
// the red bomber saucer with a dark dome, a red eye, a ring of lamps and a
// glowing bomb bay. Everything stays within the radius the game gives the
// kind (0.4; the brute's spikes reach its 0.8).
#include "foes.h"

#include "noise.h"
#include "parts.h"

#include <cmath>

namespace {

constexpr float PI = PARTS_PI;

int add(model &m, model_material mat) {
    return model_add_material(m, std::move(mat));
}

vec3f on_circle(float r, float a, float z) {
    return v3(r * std::cos(a), r * std::sin(a), z);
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

// A cut gem around z: a girdle belt between two rings, a crown of facets up
// to a flat table and a pavilion down to a point; facets in two materials
// alternately, the belt and the table in a third.
void gem(model &m, int sides, float rx, float ry, float belt, float crown, float table,
         float pavilion, int light, int dark, int glow) {
    std::vector<vec3f> up, down, top;
    for (int i = 0; i < sides; i++) {
        const float t = PI / 2 + 2 * PI * i / sides;
        const float c = std::cos(t), s = std::sin(t);
        up.push_back(v3(rx * c, ry * s, belt));
        down.push_back(v3(rx * c, ry * s, -belt));
        top.push_back(v3(rx * table * c, ry * table * s, crown));
    }
    const vec3f o;
    const vec3f culet = v3(0, 0, -pavilion);
    for (int i = 0; i < sides; i++) {
        const int j = (i + 1) % sides;
        model_add_face(m, glow, {down[i], down[j], up[j], up[i]}, o);
        model_add_face(m, i % 2 ? light : dark, {up[i], up[j], top[j], top[i]}, o);
        model_add_face(m, i % 2 ? dark : light, {down[i], down[j], culet}, o);
    }
    model_add_face(m, glow, top, o);
}

// The sitting duck: a green gem with a glowing table and belt, held by four
// dark claws with glowing points.
model make_sitting_duck() {
    model m{"sitting-duck", {}, {}};
    const int a = add(m, model_paint("facet", v3(0.3f, 0.95f, 0.35f), 0.9f, 70));
    const int b = add(m, model_paint("facet-dark", v3(0.06f, 0.5f, 0.16f), 0.6f, 40));
    const int g = add(m, model_glow("core", v3(0.55f, 1, 0.55f)));
    const int c = add(m, model_paint("claw", v3(0.14f, 0.32f, 0.18f), 0.8f, 60));
    gem(m, 8, 0.33f, 0.33f, 0.035f, 0.2f, 0.42f, 0.27f, a, b, g);
    for (int i = 0; i < 4; i++) {
        const float t = PI / 4 + PI / 2 * i;
        const vec3f out = parts_normalize(v3(std::cos(t), std::sin(t), 0.3f));
        parts_spike(m, c, g, on_circle(0.27f, t, -0.01f), out, 0.045f, 0.14f, 4, 0.35f);
    }
    return m;
}

// The fast duck: a long yellow diamond with a glowing belt and tables and
// two swept fins with glowing edges.
model make_fast_duck() {
    model m{"fast-duck", {}, {}};
    const int a = add(m, model_paint("facet", v3(1, 0.9f, 0.2f), 0.9f, 70));
    const int b = add(m, model_paint("facet-dark", v3(0.62f, 0.45f, 0.05f), 0.6f, 40));
    const int g = add(m, model_glow("core", v3(1, 0.95f, 0.55f)));
    const int f = add(m, model_paint("fin", v3(0.45f, 0.3f, 0.05f), 0.7f, 50));
    gem(m, 4, 0.22f, 0.4f, 0.025f, 0.14f, 0.3f, 0.14f, a, b, g);
    for (float side : {-1.f, 1.f}) {
        const std::vector<vec2f> outline = {{0.12f * side, 0.06f},
                                            {0.37f * side, -0.2f},
                                            {0.33f * side, -0.3f},
                                            {0.1f * side, -0.14f}};
        parts_blade(m, f, g, v3(0, 0, 0), v3(1, 0, 0), v3(0, 1, 0), outline, 0.012f);
    }
    return m;
}

// The jar-headed hunters: a round head over a tapering body, a glowing visor
// band between dark trim, a glowing crown and exhaust, and fins with glowing
// points; the shell is smooth, everything else faceted.
model make_jarhead(const std::string &name, float size, vec3f body, vec3f glow_colour, int fins,
                   bool second_ring) {
    model m{name, {}, {}};
    const int head = add(m, model_smooth(model_paint("shell", body, 0.9f, 60)));
    const int lower = add(m, model_smooth(model_paint("body", body * 0.55f, 0.7f, 40)));
    const int g = add(m, model_smooth(model_glow("visor", glow_colour)));
    const int d = add(m, model_smooth(model_paint("trim", body * 0.3f, 0.5f, 20)));
    const int fin = add(m, model_paint("fin", body * 0.4f, 0.5f, 20));
    const std::vector<vec2f> profile = {
        {0, 0.36f},        {0.07f, 0.352f}, {0.17f, 0.33f}, {0.27f, 0.24f},  {0.31f, 0.13f},
        {0.325f, 0.105f},  {0.325f, 0.03f}, {0.31f, 0.0f},  {0.28f, -0.08f}, {0.25f, -0.13f},
        {0.245f, -0.155f}, {0.2f, -0.2f},   {0.1f, -0.28f}, {0.06f, -0.3f},  {0, -0.31f}};
    std::vector<vec2f> p;
    for (vec2f q : profile)
        p.push_back({q.x * size, q.y * size});
    const int ring = second_ring ? g : lower;
    model_lathe(m, p, {g, head, head, head, d, g, d, lower, lower, ring, lower, lower, d, g}, 16,
                0);
    for (int i = 0; i < fins; i++) {
        const float a = 2 * PI * i / fins + PI / fins;
        const vec3f out = v3(std::cos(a), std::sin(a), 0);
        // A swept fin from the body's waist, its point glowing.
        const std::vector<vec2f> outline = {{0.2f * size, 0.02f * size},
                                            {0.42f * size, -0.17f * size},
                                            {0.36f * size, -0.23f * size},
                                            {0.18f * size, -0.16f * size}};
        parts_blade(m, fin, fin, v3(0, 0, 0), out, v3(0, 0, 1), outline, 0.018f * size);
        parts_spike(m, g, g, out * (0.39f * size) + v3(0, 0, -0.19f * size),
                    parts_normalize(out + v3(0, 0, -0.8f)), 0.02f * size, 0.05f * size, 4, 1);
    }
    return m;
}

// The brute: a textured icosahedral core bristling with spikes, orange at
// the foot and glowing white-hot at the point.
model make_brute() {
    model m{"brute", {}, {}};
    model_material armour = model_paint("armour", v3(0.9f, 0.95f, 1), 0.7f, 40);
    armour.map_kd = "brute-armour.png";
    const int a = add(m, armour);
    const int s = add(m, model_paint("spike", v3(1, 0.42f, 0.08f), 1, 80));
    const int h = add(m, model_glow("hot", v3(1, 0.82f, 0.4f)));
    const int seam = add(m, model_glow("seam", v3(1, 0.4f, 0.08f)));
    const float t = (1 + std::sqrt(5.0f)) / 2;
    std::vector<vec3f> vert = {{-1, t, 0}, {1, t, 0}, {-1, -t, 0}, {1, -t, 0},
                               {0, -1, t}, {0, 1, t}, {0, -1, -t}, {0, 1, -t},
                               {t, 0, -1}, {t, 0, 1}, {-t, 0, -1}, {-t, 0, 1}};
    for (vec3f &p : vert)
        p = p * (0.5f / std::sqrt(1 + t * t));
    const int tri[20][3] = {{0, 11, 5}, {0, 5, 1},  {0, 1, 7},   {0, 7, 10}, {0, 10, 11},
                            {1, 5, 9},  {5, 11, 4}, {11, 10, 2}, {10, 7, 6}, {7, 1, 8},
                            {3, 9, 4},  {3, 4, 2},  {3, 2, 6},   {3, 6, 8},  {3, 8, 9},
                            {4, 9, 5},  {2, 4, 11}, {6, 2, 10},  {8, 6, 7},  {9, 8, 1}};
    auto uv = [](vec3f p) {
        const float len = std::sqrt(dot(p, p));
        return vec2f{0.5f + std::atan2(p.y, p.x) / (2 * PI), 0.5f + std::asin(p.z / len) / PI};
    };
    const vec3f o;
    for (const auto &f : tri) {
        const vec3f p = vert[f[0]], q = vert[f[1]], r = vert[f[2]];
        const vec3f c = (p + q + r) * (1.0f / 3);
        const vec3f tip = c * (0.78f / std::sqrt(dot(c, c)));
        // Each face becomes a low plate around the foot of a spike, with a
        // glowing seam where the spike leaves it.
        auto at = [&](vec3f x, float k) { return c + (x - c) * k; };
        const vec3f fp = at(p, 0.5f), fq = at(q, 0.5f), fr = at(r, 0.5f);
        const vec3f sp = at(p, 0.42f), sq = at(q, 0.42f), sr = at(r, 0.42f);
        model_add_face(m, a, {p, q, fq, fp}, o, {uv(p), uv(q), uv(fq), uv(fp)});
        model_add_face(m, a, {q, r, fr, fq}, o, {uv(q), uv(r), uv(fr), uv(fq)});
        model_add_face(m, a, {r, p, fp, fr}, o, {uv(r), uv(p), uv(fp), uv(fr)});
        model_add_face(m, seam, {fp, fq, sq, sp}, o);
        model_add_face(m, seam, {fq, fr, sr, sq}, o);
        model_add_face(m, seam, {fr, fp, sp, sr}, o);
        const vec3f np = sp + (tip - sp) * 0.62f, nq = sq + (tip - sq) * 0.62f,
                    nr = sr + (tip - sr) * 0.62f;
        const vec3f axis_mid = c + (tip - c) * 0.3f;
        model_add_face(m, s, {sp, sq, nq, np}, axis_mid);
        model_add_face(m, s, {sq, sr, nr, nq}, axis_mid);
        model_add_face(m, s, {sr, sp, np, nr}, axis_mid);
        const vec3f neck = c + (tip - c) * 0.62f;
        model_add_face(m, h, {np, nq, tip}, neck);
        model_add_face(m, h, {nq, nr, tip}, neck);
        model_add_face(m, h, {nr, np, tip}, neck);
    }
    return m;
}

// The evolved duck: an orange dart with four swept fins in a cross, a
// glowing nose and a glowing engine in a dark tail. The game draws it turned
// half round from its course and rolls it about its length as it turns, so
// its nose points along -y and it looks the same from every side.
model make_evolved_duck() {
    model m{"evolved-duck", {}, {}};
    const int o = add(m, model_paint("wing", v3(1, 0.5f, 0.08f), 0.8f, 50));
    const int d = add(m, model_paint("spine", v3(0.4f, 0.14f, 0.05f), 0.5f, 30));
    const int g = add(m, model_glow("glow", v3(1, 0.85f, 0.4f)));
    const vec3f nose = v3(0, -0.42f, 0), tail = v3(0, 0.1f, 0), in = v3(0, -0.05f, 0);
    // Around the length: a fin tip, then the valley to the next fin.
    std::vector<vec3f> ring;
    for (int i = 0; i < 8; i++) {
        const float a = 2 * PI * i / 8;
        const float r = i % 2 ? 0.07f : 0.33f;
        const float y = i % 2 ? 0.04f : 0.28f;
        ring.push_back(v3(r * std::cos(a), y, r * std::sin(a)));
    }
    constexpr float NOSE_GLOW = 0.2f; // of the way from the nose to the ring
    constexpr float ENGINE = 0.45f;   // of the way from the tail to the ring
    for (int i = 0; i < 8; i++) {
        const vec3f p = ring[i], q = ring[(i + 1) % 8];
        const vec3f np = nose + (p - nose) * NOSE_GLOW, nq = nose + (q - nose) * NOSE_GLOW;
        model_add_face(m, g, {nose, np, nq}, in);
        model_add_face(m, o, {np, p, q, nq}, in);
        const vec3f tp = tail + (p - tail) * ENGINE, tq = tail + (q - tail) * ENGINE;
        model_add_face(m, g, {tail, tq, tp}, in);
        model_add_face(m, d, {tp, tq, q, p}, in);
    }
    return m;
}

// A four-bladed star in the plane of x and y, each blade's leading edge the
// glowing one; turned by 90 degrees about y when along_z.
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

// The ninja: a throwing star of three crossed pairs of gunmetal blades with
// glowing violet edges round a glowing hub, so it shows its blades however
// the game rolls it while it hunts (and spins flat when hit).
model make_ninja() {
    model m{"ninja", {}, {}};
    const int k = add(m, model_paint("blade", v3(0.3f, 0.28f, 0.4f), 1, 100));
    const int e = add(m, model_glow("edge", v3(0.72f, 0.3f, 1)));
    const int c = add(m, model_glow("hub", v3(0.95f, 0.75f, 1)));
    const int r = add(m, model_paint("ring", v3(0.2f, 0.16f, 0.3f), 0.8f, 60));
    add_star(m, k, e, false);
    add_star(m, k, e, true);
    // A hub on both faces: a dark collar round a glowing core.
    model_lathe(m,
                {{0, 0.14f},
                 {0.05f, 0.125f},
                 {0.085f, 0.09f},
                 {0.085f, -0.09f},
                 {0.05f, -0.125f},
                 {0, -0.14f}},
                {c, r, r, r, c}, 8, PI / 8);
    return m;
}

// The bomber: a red saucer with a dark glass dome and a red eye on top, a
// ring of yellow lamps, a dark rim and a glowing bomb bay underneath; the
// hull is smooth, the lamps faceted.
model make_bomber() {
    model m{"bomber", {}, {}};
    const int r = add(m, model_smooth(model_paint("hull", v3(0.9f, 0.12f, 0.08f), 0.9f, 60)));
    const int under = add(m, model_smooth(model_paint("under", v3(0.7f, 0.1f, 0.08f), 0.6f, 30)));
    const int d = add(m, model_smooth(model_paint("dome", v3(0.38f, 0.08f, 0.16f), 1, 100)));
    const int eye = add(m, model_smooth(model_glow("eye", v3(1, 0.3f, 0.15f))));
    const int rim = add(m, model_smooth(model_paint("rim", v3(0.45f, 0.36f, 0.38f), 0.8f, 50)));
    const int bay = add(m, model_smooth(model_glow("bay", v3(1, 0.6f, 0.15f))));
    const int lamp = add(m, model_glow("lamp", v3(1, 0.88f, 0.35f)));
    model_lathe(m,
                {{0, 0.21f},
                 {0.055f, 0.2f},
                 {0.11f, 0.175f},
                 {0.15f, 0.1f},
                 {0.2f, 0.065f},
                 {0.36f, 0.025f},
                 {0.39f, 0.01f},
                 {0.39f, -0.02f},
                 {0.34f, -0.05f},
                 {0.16f, -0.08f},
                 {0.1f, -0.125f},
                 {0.05f, -0.135f},
                 {0, -0.14f}},
                {eye, d, d, r, r, rim, rim, under, under, bay, bay, under}, 16, 0);
    for (int i = 0; i < 8; i++) {
        const float a = 2 * PI * i / 8 + PI / 8;
        const vec3f at = on_circle(0.29f, a, 0.03f);
        parts_spike(m, lamp, lamp, at,
                    parts_normalize(v3(0.25f * std::cos(a), 0.25f * std::sin(a), 1)), 0.04f, 0.05f,
                    4, 1);
    }
    return m;
}

} // namespace

std::vector<model> foes_make(asset_images &set) {
    assets_add(set, "brute-armour.png", make_armour_texture(), blend_kind::opaque);
    return {make_sitting_duck(),
            make_jarhead("jarhead", 1.0f, v3(0.25f, 0.42f, 1), v3(0.55f, 0.9f, 1), 3, false),
            make_brute(),
            make_evolved_duck(),
            make_ninja(),
            make_fast_duck(),
            make_jarhead("fast-jarhead", 0.88f, v3(0.75f, 0.25f, 1), v3(1, 0.5f, 0.95f), 4, true),
            make_bomber()};
}
