// Model building and OBJ/MTL writing. Positions, texture coordinates and
// normals are shared by value, written with four decimals, and faces always
// use the full p/t/n form with empty fields where data is absent.
#include "model.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <map>

namespace {

// Collects a model's faces and materials in memory, then prints them as an OBJ file and its MTL
// file. Faces come in through model_add_face, straight from a caller or band by band from
// model_lathe, and are turned there to face away from a given inside point. model_write walks them
// in order, swapping each corner for numbers into lists of distinct printed lines, and puts those
// lists ahead of the faces. A face names its material by index, so that material must be added
// before model_write runs.
constexpr int MAX_ELEMENTS = 1023; // the reader packs indices into 10 bits
constexpr int MAX_CORNERS = 20;

vec3f sub(vec3f a, vec3f b) {
    return {a.x - b.x, a.y - b.y, a.z - b.z};
}
float dot(vec3f a, vec3f b) {
    return a.x * b.x + a.y * b.y + a.z * b.z;
}

// Index of a printed element, appended to its list on first sight.
int element(std::map<std::string, int> &seen, std::vector<std::string> &lines,
            const std::string &text) {
    auto it = seen.find(text);
    if (it != seen.end())
        return it->second;
    lines.push_back(text);
    // The size after the push is the new element's number, so the first one gets 1, as OBJ counts
    // from 1.
    return seen[text] = static_cast<int>(lines.size());
}

std::string fmt(const char *prefix, std::initializer_list<float> values) {
    std::string s = prefix;
    char buf[32];
    for (float v : values) {
        // Avoid writing a negative zero, which would split shared elements.
        std::snprintf(buf, sizeof buf, " %.4f", std::fabs(v) < 0.00005f ? 0.0f : v);
        s += buf;
    }
    return s;
}

} // namespace

model_material model_paint(const std::string &name, vec3f kd, float specular, float shininess) {
    const float k = MODEL_SHADOW_FLOOR;
    return {name, {kd.x * k, kd.y * k, kd.z * k}, kd, {specular, specular, specular}, shininess, "",
            false};
}

model_material model_glow(const std::string &name, vec3f glow) {
    const float k = MODEL_GLOW_BODY;
    return {name, glow, {glow.x * k, glow.y * k, glow.z * k}, {0.3f, 0.3f, 0.3f}, 20, "", false};
}

model_material model_smooth(model_material mat) {
    mat.smooth = true;
    return mat;
}

int model_add_material(model &m, model_material mat) {
    m.materials.push_back(std::move(mat));
    return static_cast<int>(m.materials.size()) - 1;
}

vec3f model_face_normal(const model_face &f) {
    vec3f n;
    // Newell's method: robust for any planar polygon.
    for (size_t i = 0; i < f.pos.size(); i++) {
        // The modulo joins the last corner to the first. The sums grow with the area and take
        // their sign from the corner order: a unit square running counter-clockwise in x and y
        // gives n.z = 2.
        const vec3f a = f.pos[i], b = f.pos[(i + 1) % f.pos.size()];
        n.x += (a.y - b.y) * (a.z + b.z);
        n.y += (a.z - b.z) * (a.x + b.x);
        n.z += (a.x - b.x) * (a.y + b.y);
    }
    const float len = std::sqrt(dot(n, n));
    // A face with no area sums to zero and comes back as the zero vector instead of being divided
    // by 0.
    return len > 0 ? vec3f{n.x / len, n.y / len, n.z / len} : n;
}

void model_add_face(model &m, int material, std::vector<vec3f> corners, vec3f inside,
                    std::vector<vec2f> uv) {
    model_face f{material, std::move(corners), std::move(uv)};
    vec3f centre;
    for (const vec3f &p : f.pos)
        centre = {centre.x + p.x / f.pos.size(), centre.y + p.y / f.pos.size(),
                  centre.z + p.z / f.pos.size()};
    // A negative product means the normal points towards inside. Reversing the corners flips it,
    // and uv is reversed with them so each corner keeps its own texture point. A product of 0
    // leaves the order as given.
    if (dot(model_face_normal(f), sub(centre, inside)) < 0) {
        std::reverse(f.pos.begin(), f.pos.end());
        std::reverse(f.uv.begin(), f.uv.end());
    }
    m.faces.push_back(std::move(f));
}

void model_lathe(model &m, const std::vector<vec2f> &profile, const std::vector<int> &materials,
                 int segments, float phase) {
    auto at = [&](size_t i, int s) {
        const float a = phase + 6.2831853f * s / segments;
        return vec3f{profile[i].x * std::cos(a), profile[i].x * std::sin(a), profile[i].y};
    };
    for (size_t i = 0; i + 1 < profile.size(); i++) {
        const vec3f inside = {0, 0, 0.5f * (profile[i].y + profile[i + 1].y)};
        for (int s = 0; s < segments; s++) {
            std::vector<vec3f> q;
            // A radius of 0 puts the whole ring on one point, so it is added once and the quad
            // becomes a triangle. Two such profile points in a row would leave 2 corners, which
            // model_write refuses.
            if (profile[i].x > 0)
                q.push_back(at(i, s)), q.push_back(at(i, s + 1));
            else
                q.push_back(at(i, s));
            if (profile[i + 1].x > 0)
                q.push_back(at(i + 1, s + 1)), q.push_back(at(i + 1, s));
            else
                q.push_back(at(i + 1, s));
            model_add_face(m, materials[i], q, inside);
        }
    }
}

void model_write(const model &m, const std::string &folder) {
    std::map<std::string, int> seen_v, seen_t, seen_n;
    std::vector<std::string> vs, ts, ns, body;
    // Material indices start at 0, so -1 makes the first face write its usemtl line. After that a
    // line appears on each change: materials 0, 0, 1, 0 give three.
    int current = -1;
    for (const model_face &f : m.faces) {
        if (f.pos.size() < 3 || f.pos.size() > MAX_CORNERS)
            artgen_fail(m.name + ": a face has " + std::to_string(f.pos.size()) + " corners");
        if (f.material != current) {
            current = f.material;
            body.push_back("usemtl " + m.materials[current].name);
        }
        const vec3f n = model_face_normal(f);
        std::string line = "f";
        for (size_t i = 0; i < f.pos.size(); i++) {
            const vec3f p = f.pos[i];
            // A corner with all three numbers reads like 5/2/1, without a texture point 5//1, and
            // without a normal as well 5//.
            line += " " + std::to_string(element(seen_v, vs, fmt("v", {p.x, p.y, p.z}))) + "/";
            if (!f.uv.empty())
                line += std::to_string(element(seen_t, ts, fmt("vt", {f.uv[i].x, f.uv[i].y})));
            line += "/";
            if (!m.materials[f.material].smooth)
                line += std::to_string(element(seen_n, ns, fmt("vn", {n.x, n.y, n.z})));
        }
        body.push_back(line);
    }
    // The lists are complete only now, and neither file is open yet, so a model over the limit
    // writes nothing. Numbers run from 1, so 1023 is the last that fits ten bits.
    if (vs.size() > MAX_ELEMENTS || ts.size() > MAX_ELEMENTS || ns.size() > MAX_ELEMENTS)
        artgen_fail(m.name + ": more than 1023 positions, texture coordinates or normals");

    const std::string obj = folder + "/" + m.name + ".obj", mtl = folder + "/" + m.name + ".mtl";
    FILE *f = std::fopen(obj.c_str(), "w");
    if (!f)
        artgen_fail("cannot write " + obj);
    std::fprintf(f, "# %s: generated by artgen; arena units, nose along +y, top along +z\n",
                 m.name.c_str());
    std::fprintf(f, "mtllib %s.mtl\n", m.name.c_str());
    for (const auto *list : {&vs, &ts, &ns, &body})
        for (const std::string &s : *list)
            std::fprintf(f, "%s\n", s.c_str());
    // Output is buffered, so a failed write, such as on a full disk, may first show on closing.
    if (std::fclose(f) != 0)
        artgen_fail("cannot write " + obj);

    f = std::fopen(mtl.c_str(), "w");
    if (!f)
        artgen_fail("cannot write " + mtl);
    std::fprintf(f, "# %s: generated by artgen\n", m.name.c_str());
    for (const model_material &mat : m.materials) {
        std::fprintf(f, "\nnewmtl %s\n", mat.name.c_str());
        std::fprintf(f, "%s\n", fmt("Ka", {mat.ka.x, mat.ka.y, mat.ka.z}).c_str());
        std::fprintf(f, "%s\n", fmt("Kd", {mat.kd.x, mat.kd.y, mat.kd.z}).c_str());
        std::fprintf(f, "%s\n", fmt("Ks", {mat.ks.x, mat.ks.y, mat.ks.z}).c_str());
        std::fprintf(f, "%s\n", fmt("Ns", {mat.ns}).c_str());
        if (!mat.map_kd.empty())
            std::fprintf(f, "map_Kd %s\n", mat.map_kd.c_str());
    }
    if (std::fclose(f) != 0)
        artgen_fail("cannot write " + mtl);
}
