// The generated models and fonts, read back with small readers of our own
// that check the limits of the game's OBJ/MTL and font definition readers.
#include "rendering/gfx/image.h"
#include "test_support.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <memory>
#include <regex>
#include <set>
#include <sstream>
#include <vector>

namespace {

std::string data_path(const std::string &name) {
    return source_path("data/" + name);
}

// A newline at the end of the text adds no empty last line.
std::vector<std::string> lines_of(const std::string &text) {
    std::vector<std::string> out;
    std::istringstream in(text);
    for (std::string l; std::getline(in, l);)
        out.push_back(l);
    return out;
}

// Splits at any run of white space. A blank line gives an empty vector, so callers test for that
// before they look at the first word.
std::vector<std::string> words(const std::string &line) {
    std::istringstream in(line);
    std::vector<std::string> out;
    for (std::string w; in >> w;)
        out.push_back(w);
    return out;
}

struct v3 {
    double x, y, z;
};
v3 sub(v3 a, v3 b) {
    return {a.x - b.x, a.y - b.y, a.z - b.z};
}
// Right-handed: for two successive edges of a counter-clockwise outline the result points towards
// the viewer. The convexity check in check_model relies on this sign.
v3 cross(v3 a, v3 b) {
    return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}
double dot(v3 a, v3 b) {
    return a.x * b.x + a.y * b.y + a.z * b.z;
}
double len(v3 a) {
    return std::sqrt(dot(a, a));
}

// The flags say only that a statement was there; its numbers are not kept. An empty map_kd means a
// material without a texture.
struct material_info {
    bool ka = false, kd = false, ks = false, ns = false;
    std::string map_kd;
};

// Reads an MTL file the way the game does, checking every statement belongs
// to a material and every material has its four values.
std::map<std::string, material_info> read_mtl(const std::string &name) {
    std::map<std::string, material_info> mats;
    // Points into the map. Entries of a std::map stay where they are when others are added, so it
    // holds until the next newmtl moves it.
    material_info *cur = nullptr;
    for (const std::string &l : lines_of(read_file(data_path(name)))) {
        const std::vector<std::string> w = words(l);
        if (w.empty() || w[0][0] == '#')
            continue;
        if (w[0] == "newmtl") {
            EXPECT_EQ(w.size(), 2u) << l;
            // A name given twice continues the same entry, so its statements add up.
            cur = &mats[w[1]];
            continue;
        }
        // The expectation only reports; the test after it is what keeps a null pointer from being
        // used.
        EXPECT_NE(cur, nullptr) << name << ": material statement before newmtl: " << l;
        if (!cur)
            continue;
        if (w[0] == "Ka" || w[0] == "Kd" || w[0] == "Ks") {
            // The keyword and three numbers.
            EXPECT_EQ(w.size(), 4u) << l;
            (w[0] == "Ka" ? cur->ka : w[0] == "Kd" ? cur->kd : cur->ks) = true;
        } else if (w[0] == "Ns") {
            EXPECT_EQ(w.size(), 2u) << l;
            cur->ns = true;
        } else if (w[0] == "map_Kd") {
            // Takes the rest of the line after "map_Kd " (seven characters) and not the second
            // word, so a file name with spaces stays whole.
            cur->map_kd = l.substr(7);
        } else {
            ADD_FAILURE() << name << ": unexpected statement " << l;
        }
    }
    for (const auto &m : mats)
        EXPECT_TRUE(m.second.ka && m.second.kd && m.second.ks && m.second.ns)
            << name << ": material " << m.first << " lacks Ka, Kd, Ks or Ns";
    return mats;
}

// Filled by check_model, which only adds to it, so each model needs a fresh one.
struct model_summary {
    // Faces with written normals, and faces whose normals the game computes.
    bool has_normals = false, has_smooth_faces = false, has_texture = false;
    // The radius is measured from the origin in the x-y plane, without z. Both y limits start at
    // 0, so min_y is never above the origin and max_y never below it.
    double radius = 0, min_y = 0, max_y = 0;
};

// Reads the model in one pass, checking each statement against what came before it, then checks
// the geometry of the collected faces. It returns nothing because the ASSERT macros need a void
// function; after a fatal failure the caller continues with a summary filled only in part.
void check_model(const std::string &base, model_summary &s) {
    const std::vector<std::string> lines = lines_of(read_file(data_path(base + ".obj")));
    std::vector<v3> v, vn;
    int vt = 0;
    std::map<std::string, material_info> mats;
    std::string current;
    // Per material: whether its faces carry normals (the reader decides per
    // material whether to compute them).
    std::map<std::string, std::set<bool>> normals_by_material;
    // A corner is position/texture/normal with both slashes required: "3/2/5", "3//5" and "3/2/"
    // match, "3" and "3/2" do not. Negative, relative indices are refused too.
    const std::regex corner("([0-9]+)/([0-9]*)/([0-9]*)");
    // Indices into v and vn from 0, where the file counts from 1; -1 in n marks a corner without a
    // normal.
    struct face {
        std::vector<int> p, n;
    };
    std::vector<face> faces;
    for (const std::string &l : lines) {
        ASSERT_LT(l.size(), 256u) << "the reader takes lines of up to 255 characters";
        const std::vector<std::string> w = words(l);
        if (w.empty() || w[0][0] == '#')
            continue;
        if (w[0] == "mtllib") {
            // The material file must carry the model's own name. It has to come before the first
            // usemtl, which looks its material up in mats.
            ASSERT_EQ(w[1], base + ".mtl");
            mats = read_mtl(w[1]);
        } else if (w[0] == "v" || w[0] == "vn") {
            ASSERT_EQ(w.size(), 4u) << l;
            (w[0] == "v" ? v : vn).push_back({std::stod(w[1]), std::stod(w[2]), std::stod(w[3])});
        } else if (w[0] == "vt") {
            ASSERT_EQ(w.size(), 3u) << l;
            vt++;
        } else if (w[0] == "usemtl") {
            current = w[1];
            EXPECT_TRUE(mats.count(current)) << base << ": undefined material " << current;
        } else if (w[0] == "f") {
            EXPECT_FALSE(current.empty()) << base << ": face before any usemtl";
            // The first word is the "f" itself, so "f 1// 2// 3//" has three corners.
            const size_t n = w.size() - 1;
            EXPECT_TRUE(n >= 3 && n <= 20) << l;
            face f;
            bool with_normals = false;
            for (size_t i = 1; i < w.size(); i++) {
                std::smatch m;
                ASSERT_TRUE(std::regex_match(w[i], m, corner)) << "corrupt corner " << w[i];
                const int p = std::stoi(m[1]);
                // Compared with the vertices read so far, so a face may only use positions written
                // above it. The same goes for texture coordinates and normals.
                EXPECT_TRUE(p >= 1 && p <= static_cast<int>(v.size())) << l;
                if (m[2].length()) {
                    EXPECT_TRUE(std::stoi(m[2]) >= 1 && std::stoi(m[2]) <= vt) << l;
                }
                with_normals = m[3].length() > 0;
                if (with_normals) {
                    EXPECT_TRUE(std::stoi(m[3]) >= 1 &&
                                std::stoi(m[3]) <= static_cast<int>(vn.size()))
                        << l;
                }
                f.p.push_back(p - 1);
                f.n.push_back(with_normals ? std::stoi(m[3]) - 1 : -1);
            }
            // Collects true and false per material; a set holding both is the mixture reported
            // after the loop.
            normals_by_material[current].insert(with_normals);
            faces.push_back(f);
        } else {
            ADD_FAILURE() << base << ": unexpected statement " << l;
        }
    }
    EXPECT_LE(v.size(), 1023u);
    EXPECT_LE(vt, 1023);
    EXPECT_LE(vn.size(), 1023u);
    for (const auto &m : normals_by_material)
        EXPECT_EQ(m.second.size(), 1u)
            << base << ": material " << m.first << " mixes faces with and without normals";
    for (const auto &m : mats)
        if (!m.second.map_kd.empty()) {
            s.has_texture = true;
            // image_free as the deleter releases the texture at the end of the block.
            std::unique_ptr<image, void (*)(image *)> tex(
                image_make_from_png(data_path(m.second.map_kd).c_str()), image_free);
            EXPECT_GT(tex->width, 0);
        }
    // Faces are drawn as fans from their first corner: they must be planar
    // and convex, and written normals must agree with the corner order.
    for (const face &f : faces) {
        // Newell's method: summed over all edges, this gives a normal twice as long as the face's
        // area. A counter-clockwise unit square in the x-y plane gives (0, 0, 2). Unlike a cross
        // product of the first two edges, it also works when the first three corners lie on one
        // line.
        v3 n{0, 0, 0};
        for (size_t i = 0; i < f.p.size(); i++) {
            const v3 a = v[f.p[i]], b = v[f.p[(i + 1) % f.p.size()]];
            n = {n.x + (a.y - b.y) * (a.z + b.z), n.y + (a.z - b.z) * (a.x + b.x),
                 n.z + (a.x - b.x) * (a.y + b.y)};
        }
        // Has to be fatal, as the next line divides by this length.
        ASSERT_GT(len(n), 1e-9) << base << ": degenerate face";
        // All three quotients are computed before n is assigned, so each uses the old length.
        n = {n.x / len(n), n.y / len(n), n.z / len(n)};
        for (size_t i = 0; i < f.p.size(); i++) {
            // Three corners in a row, wrapping round at the end, so the turns at the last and the
            // first corner are checked as well.
            const v3 a = v[f.p[i]], b = v[f.p[(i + 1) % f.p.size()]],
                     c = v[f.p[(i + 2) % f.p.size()]];
            // The corner's distance from the plane through the face's first corner, up to 0.002
            // units.
            EXPECT_LT(std::fabs(dot(sub(a, v[f.p[0]]), n)), 2e-3) << base << ": face not planar";
            // The turn at b, measured along the normal. A negative value bends inwards, where a
            // fan would cover ground outside the face; the small tolerance admits corners on a
            // straight line.
            EXPECT_GE(dot(cross(sub(b, a), sub(c, b)), n), -1e-6) << base << ": face not convex";
            if (f.n[i] >= 0) {
                // For normals of length 1 this allows about 25 degrees. The written normal is not
                // scaled here, so one much shorter than 1 fails too.
                EXPECT_GT(dot(vn[f.n[i]], n), 0.9) << base << ": normal disagrees with winding";
            }
        }
        s.has_normals = s.has_normals || f.n[0] >= 0;
        s.has_smooth_faces = s.has_smooth_faces || f.n[0] < 0;
    }
    // Counts every vertex in the file, including those no face uses.
    for (const v3 &p : v) {
        s.radius = std::max(s.radius, std::sqrt(p.x * p.x + p.y * p.y));
        s.min_y = std::min(s.min_y, p.y);
        s.max_y = std::max(s.max_y, p.y);
    }
}

} // namespace

// Runs check_model on each model and compares its reach with the radius the game hits it by.
TEST(ArtFormats, ModelsStayWithinTheReaderAndTheirFoes) {
    // Collision radii in arena units; the models are drawn untransformed.
    const std::map<std::string, double> radius = {
        {"ship", 0.4},      {"sitting-duck", 0.4}, {"jarhead", 0.4},
        {"brute", 0.8},     {"evolved-duck", 0.4}, {"ninja", 0.4},
        {"fast-duck", 0.4}, {"fast-jarhead", 0.4}, {"bomber", 0.4}};
    int with_normals = 0, without_normals = 0, textured = 0;
    for (const auto &r : radius) {
        SCOPED_TRACE(r.first);
        model_summary s;
        check_model(r.first, s);
        // With radius 0.4 the model must reach between 0.28 and 0.46 units from the origin; the
        // brute, at 0.8, between 0.56 and 0.92.
        EXPECT_LE(s.radius, r.second * 1.15) << "the model overhangs its collision circle";
        EXPECT_GE(s.radius, r.second * 0.7) << "the model is much smaller than what hits it";
        // Each bool adds 0 or 1, so these count models. One with both kinds of faces counts in
        // both sums.
        with_normals += s.has_normals;
        without_normals += s.has_smooth_faces;
        textured += s.has_texture;
    }
    // The set must contain each kind at least once, so that the checks for normals and textures
    // have something to work on.
    EXPECT_GT(with_normals, 0);
    EXPECT_GT(without_normals, 0);
    EXPECT_GT(textured, 0);
    // The ship's nose points along +y.
    model_summary ship;
    check_model("ship", ship);
    // The nose reaches farther from the origin than the tail does.
    EXPECT_GT(ship.max_y, -ship.min_y);
}

namespace {

// The ten numbers of a glyph in the order the file gives them; read_fontdef fills them by
// position, so the order of the fields matters. Width and height are those of the upright glyph,
// also when it is stored rotated.
struct glyph_line {
    int code, width, height, x_offset, y_offset, advance, reserved, tex_x, tex_y, rotated;
};

// A size of -1 stays when the file gives none, and the size check then fails.
struct fontdef {
    std::string name, source;
    int size = -1;
    std::vector<glyph_line> glyphs;
};

// Reads a name and a block in braces, in which source, size and glyph may come in any order. Line
// ends mean nothing except as the end of a # comment.
fontdef read_fontdef(const std::string &file) {
    std::string text;
    for (const std::string &l : lines_of(read_file(data_path(file))))
        text += l.substr(0, l.find('#')) + "\n";
    const std::vector<std::string> t = words(text);
    fontdef f;
    size_t i = 0;
    // Past the end this gives an empty string, which ends the loop below. Where a number is due,
    // std::stoi throws on it, and the test fails.
    auto next = [&]() { return i < t.size() ? t[i++] : std::string(); };
    f.name = next();
    EXPECT_EQ(next(), "{");
    for (std::string w = next(); w != "}" && !w.empty(); w = next()) {
        if (w == "source") {
            const std::string q = next();
            EXPECT_TRUE(q.size() > 2 && q.front() == '"' && q.back() == '"') << q;
            // Strips the quotes; the size check before it refuses an empty name.
            f.source = q.substr(1, q.size() - 2);
        } else if (w == "size") {
            f.size = std::stoi(next());
        } else if (w == "glyph") {
            int v[10];
            for (int &x : v)
                x = std::stoi(next());
            f.glyphs.push_back({v[0], v[1], v[2], v[3], v[4], v[5], v[6], v[7], v[8], v[9]});
        } else {
            ADD_FAILURE() << file << ": unexpected word " << w;
        }
    }
    // True only when the closing brace was the last word.
    EXPECT_EQ(i, t.size()) << file << ": text after the font's block";
    return f;
}

// The glyph as the game draws it: each quad pixel takes the texture
// coordinate interpolated between the four corners of the glyph's quad,
// corner by corner as the game assigns them, upright or rotated.
std::vector<int> draw_upright(const glyph_line &g, const image &atlas) {
    // The glyph's rectangle in the atlas, its sides swapped when rotated. A rotated glyph 10 wide
    // and 30 high at (100, 50) takes s from 100 to 130 and t from 50 to 60.
    const double sl = g.tex_x, tt = g.tex_y;
    const double sr = g.tex_x + (g.rotated ? g.height : g.width);
    const double tb = g.tex_y + (g.rotated ? g.width : g.height);
    // Corners top-left, top-right, bottom-right, bottom-left.
    const double s[4] = {sl, g.rotated ? sl : sr, sr, g.rotated ? sr : sl};
    // Rotated, the glyph's top edge runs down the left side of its rectangle, so pixel (x, y)
    // reads texel (tex_x + y, tex_y + x).
    const double t[4] = {tt, g.rotated ? tb : tt, tb, g.rotated ? tt : tb};
    std::vector<int> out(g.width * g.height);
    for (int y = 0; y < g.height; y++)
        for (int x = 0; x < g.width; x++) {
            // Samples at pixel centres, so the coordinate falls mid-texel and cutting it to an
            // integer is exact: for x = 3 of an upright glyph, u is tex_x + 3.5. At the pixel's
            // corner a rounding error could pick the neighbour.
            const double fx = (x + 0.5) / g.width, fy = (y + 0.5) / g.height;
            const double u = (1 - fx) * (1 - fy) * s[0] + fx * (1 - fy) * s[1] + fx * fy * s[2] +
                             (1 - fx) * fy * s[3];
            const double v = (1 - fx) * (1 - fy) * t[0] + fx * (1 - fy) * t[1] + fx * fy * t[2] +
                             (1 - fx) * fy * t[3];
            out[y * g.width + x] =
                atlas.bits[static_cast<int>(v) * atlas.width + static_cast<int>(u)] >> 24;
        }
    return out;
}

// Share of inked pixels (alpha above half) in a part of a glyph given in
// fractions of its size, its one-pixel clear border left out.
double ink(const glyph_line &g, const std::vector<int> &px, double x0, double y0, double x1,
           double y1) {
    // The fractions apply to the glyph without its border, and the + 1 below skips that border.
    // The start is rounded down and the end up: of 10 inner columns, 0 to 0.25 covers the first
    // three.
    const int w = g.width - 2, h = g.height - 2;
    int count = 0, inked = 0;
    for (int y = static_cast<int>(y0 * h); y < static_cast<int>(std::ceil(y1 * h)); y++)
        for (int x = static_cast<int>(x0 * w); x < static_cast<int>(std::ceil(x1 * w)); x++) {
            count++;
            inked += px[(y + 1) * g.width + x + 1] > 128;
        }
    // A part without pixels counts as having no ink.
    return count ? static_cast<double>(inked) / count : 0;
}

} // namespace

TEST(ArtFormats, FontsDefineEveryPrintableCharacterInsideTheirAtlas) {
    const std::map<std::string, int> sizes = {
        {"rirozid-small", 16}, {"rirozid-medium", 24}, {"rirozid-big", 48}};
    for (const auto &entry : sizes) {
        SCOPED_TRACE(entry.first);
        const fontdef f = read_fontdef(entry.first + ".fontdef");
        EXPECT_EQ(f.name, entry.first);
        EXPECT_EQ(f.size, entry.second);
        EXPECT_EQ(f.source, entry.first + ".png");
        std::unique_ptr<image, void (*)(image *)> atlas(
            image_make_from_png(data_path(f.source).c_str()), image_free);
        std::set<int> codes;
        int rotated = 0;
        for (const glyph_line &g : f.glyphs) {
            SCOPED_TRACE(g.code);
            // insert reports false when the code was there already.
            EXPECT_TRUE(codes.insert(g.code).second) << "defined twice";
            EXPECT_GT(g.advance, 0);
            rotated += g.rotated != 0;
            // The size the glyph takes up in the atlas, as opposed to the size it is drawn at.
            const int rw = g.rotated ? g.height : g.width, rh = g.rotated ? g.width : g.height;
            EXPECT_TRUE(g.tex_x >= 0 && g.tex_y >= 0 && g.tex_x + rw <= atlas->width &&
                        g.tex_y + rh <= atlas->height);
            for (const glyph_line &o : f.glyphs) {
                // Skips the glyph itself and glyphs without width, which cover no texels.
                if (o.code == g.code || g.width == 0 || o.width == 0)
                    continue;
                const int ow = o.rotated ? o.height : o.width, oh = o.rotated ? o.width : o.height;
                // Strict comparisons let neighbours touch: one from 0 to 10 and one starting at 10
                // do not overlap.
                EXPECT_FALSE(g.tex_x < o.tex_x + ow && o.tex_x < g.tex_x + rw &&
                             g.tex_y < o.tex_y + oh && o.tex_y < g.tex_y + rh)
                    << "overlaps glyph " << o.code;
            }
            if (g.code != ' ') {
                // Beyond the two border columns at least one must remain for ink.
                ASSERT_GT(g.width, 2);
                const std::vector<int> px = draw_upright(g, *atlas);
                EXPECT_GT(*std::max_element(px.begin(), px.end()), 100) << "no ink";
                // Alpha is never negative, so the sum is 0 only when every border pixel is fully
                // clear. Corners are counted twice, which changes nothing.
                int border = 0;
                for (int x = 0; x < g.width; x++)
                    border += px[x] + px[(g.height - 1) * g.width + x];
                for (int y = 0; y < g.height; y++)
                    border += px[y * g.width] + px[y * g.width + g.width - 1];
                EXPECT_EQ(border, 0) << "filtering at the quad's edge would catch ink";
            }
        }
        // Codes outside this range may be defined as well.
        for (int c = 32; c <= 126; c++)
            EXPECT_TRUE(codes.count(c)) << "no glyph for " << c;
        // Also makes sure the rotated branch of draw_upright is used for each font.
        EXPECT_GT(rotated, 0) << "packing should lay tall glyphs flat";
    }
}

// Checks where the ink lies, which the atlas test cannot tell.
TEST(ArtFormats, GlyphsDrawUprightWhetherStoredRotatedOrNot) {
    for (const std::string name : {"rirozid-small", "rirozid-medium", "rirozid-big"}) {
        const fontdef f = read_fontdef(name + ".fontdef");
        std::unique_ptr<image, void (*)(image *)> atlas(
            image_make_from_png(data_path(f.source).c_str()), image_free);
        std::map<int, glyph_line> by_code;
        for (const glyph_line &g : f.glyphs)
            by_code[g.code] = g;
        // L and F look different when mirrored or turned, so corners assigned in the wrong order
        // put ink where the limits below want none.
        const glyph_line L = by_code['L'], F = by_code['F'];
        SCOPED_TRACE(name + " L rotated " + std::to_string(L.rotated) + ", F rotated " +
                     std::to_string(F.rotated));
        const std::vector<int> l = draw_upright(L, *atlas), fl = draw_upright(F, *atlas);
        // L: a full stem on the left, a foot along the bottom, open top right.
        EXPECT_GT(ink(L, l, 0, 0, 0.25, 1), 0.6);
        // The lowest eighth or so of the glyph, across its full width.
        EXPECT_GT(ink(L, l, 0, 0.88, 1, 1), 0.6);
        // An L with its axes swapped would have its foot here, on the right.
        EXPECT_LT(ink(L, l, 0.5, 0, 1, 0.7), 0.05);
        // F: a bar along the top, open bottom right.
        EXPECT_GT(ink(F, fl, 0, 0, 1, 0.12), 0.45);
        // Upside down, the F would have its top bar in this corner.
        EXPECT_LT(ink(F, fl, 0.5, 0.65, 1, 1), 0.05);
    }
}
