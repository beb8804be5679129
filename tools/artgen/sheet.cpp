// Contact sheet drawing, with a small flat-shading software renderer for the
// models (z-buffered, back faces culled like the game does, light from the
// game's direction).
#include "sheet.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr int SHEET_W = 2048;
constexpr int CELL = 192;
constexpr int GAP = 32; // room for the label under a cell
const rgba BACKGROUND = colour(0.03f, 0.035f, 0.06f);

struct mat3 {
    float m[3][3];
};

// The product is Rx * Rz, with rows holding the viewed x, y and z. The viewer looks down the z
// axis from +z, so a negative ax swings the model's top side up the picture and its +y end away.
mat3 rotation(float ax, float az) {
    const float cx = std::cos(ax), sx = std::sin(ax), cz = std::cos(az), sz = std::sin(az);
    // First about z, then about x.
    return {{{cz, -sz, 0}, {cx * sz, cx * cz, -sx}, {sx * sz, sx * cz, cx}}};
}

vec3f apply(const mat3 &r, vec3f p) {
    return {r.m[0][0] * p.x + r.m[0][1] * p.y + r.m[0][2] * p.z,
            r.m[1][0] * p.x + r.m[1][1] * p.y + r.m[1][2] * p.z,
            r.m[2][0] * p.x + r.m[2][1] * p.y + r.m[2][2] * p.z};
}

// Shows a picture the way the game blends it over the dark background.
void place(canvas &dst, const image_asset &a, int x0, int y0, int w, int h) {
    const canvas pic = canvas_resize(a.pic, w, h);
    for (int y = 0; y < h; y++)
        for (int x = 0; x < w; x++) {
            rgba &d = dst.at(x0 + x, y0 + y);
            const rgba s = pic.at(x, y);
            switch (a.kind) {
            case blend_kind::additive:
                d = add(d, {s.r, s.g, s.b, 0});
                break;
            case blend_kind::opaque:
                d = s;
                break;
            case blend_kind::mask:
                d = over(colour(1, 1, 1, s.a), d);
                break;
            case blend_kind::alpha:
                // Each colour channel is capped at the alpha before blending: (1, 0.5, 0.2) at
                // alpha 0.4 goes in as (0.4, 0.4, 0.2).
                d = over({std::min(s.r, s.a), std::min(s.g, s.a), std::min(s.b, s.a), s.a}, d);
                break;
            }
            d.a = 1;
        }
}

// Projects without perspective: model x and y are scaled by px_per_unit around (cx, cy), and z
// serves only for depth. Shading is worked out per face from its rotated normal, so a face varies
// in colour only through its texture.
void render_model(canvas &dst, const model &m, const asset_images &images, const mat3 &r, int cx,
                  int cy, float px_per_unit) {
    // Larger z is nearer, so the buffer starts far behind everything. It belongs to one call, so a
    // second view drawn on the same canvas isn't hidden by the first.
    std::vector<float> depth(static_cast<size_t>(dst.w) * dst.h, -1e9f);
    // Unit length and fixed in view space: upper left and towards the viewer. It doesn't turn with
    // the model, so both views are lit from the same side.
    const vec3f light = {-0.7428f, 0.5571f, 0.3714f};
    for (const model_face &f : m.faces) {
        const vec3f n = apply(r, model_face_normal(f));
        if (n.z <= 0)
            continue; // culled, as the game culls back faces
        const model_material &mat = m.materials[f.material];
        const canvas *tex = mat.map_kd.empty() ? nullptr : &assets_find(images, mat.map_kd).pic;
        // As the game's mesh shader lights it: the ambient colour as it is,
        // the key light, a cool fill from the lower right and a rim.
        const float diffuse = std::max(0.0f, n.x * light.x + n.y * light.y + n.z * light.z);
        const float fill = std::max(0.0f, 0.8f * n.x - 0.6f * n.y);
        // Grows as the face turns away from the viewer: 0 at n.z = 1, 0.15 at n.z = 0.5 and close
        // to 0.6 at the silhouette.
        const float rim = 0.6f * (1 - clamp01(n.z)) * (1 - clamp01(n.z));
        const vec3f lit = {0.8f * diffuse + 0.2f * fill + 0.82f * rim,
                           0.8f * diffuse + 0.26f * fill + 0.94f * rim,
                           0.8f * diffuse + 0.34f * fill + rim};
        std::vector<vec3f> s;
        for (const vec3f &p : f.pos) {
            const vec3f q = apply(r, p);
            // Model y points up while rows count downwards, hence the minus.
            s.push_back({cx + q.x * px_per_unit, cy - q.y * px_per_unit, q.z});
        }
        // Splits the face into a fan around corner 0, so a quad gives (0, 1, 2) and (0, 2, 3).
        // This suits convex faces; one with fewer than three corners draws nothing.
        for (size_t k = 1; k + 1 < s.size(); k++) {
            const vec3f a = s[0], b = s[k], c = s[k + 1];
            // Twice the signed area. The weights below are divided by it, so its sign cancels and
            // either winding works; slivers are skipped because that division would blow up.
            const float area = (b.x - a.x) * (c.y - a.y) - (b.y - a.y) * (c.x - a.x);
            if (std::fabs(area) < 1e-6f)
                continue;
            // The box is clamped to the canvas, so parts outside are cut off, and a triangle
            // wholly beyond the right or bottom edge leaves an empty loop.
            const int x0 = std::max(0, static_cast<int>(std::min({a.x, b.x, c.x})));
            const int x1 = std::min(dst.w - 1, static_cast<int>(std::max({a.x, b.x, c.x})) + 1);
            const int y0 = std::max(0, static_cast<int>(std::min({a.y, b.y, c.y})));
            const int y1 = std::min(dst.h - 1, static_cast<int>(std::max({a.y, b.y, c.y})) + 1);
            for (int y = y0; y <= y1; y++)
                for (int x = x0; x <= x1; x++) {
                    const float px = x + 0.5f, py = y + 0.5f;
                    // Barycentric weights of a, b and c at the pixel's centre. With a = (0, 0), b
                    // = (4, 0), c = (0, 4), the area is 16 and pixel (1, 1) gets 0.25, 0.375 and
                    // 0.375.
                    const float w1 = ((c.x - b.x) * (py - b.y) - (c.y - b.y) * (px - b.x)) / area;
                    const float w2 = ((a.x - c.x) * (py - c.y) - (a.y - c.y) * (px - c.x)) / area;
                    const float w3 = 1 - w1 - w2;
                    // Zero counts as inside, so neighbouring triangles leave no gap along a shared
                    // edge.
                    if (w1 < 0 || w2 < 0 || w3 < 0)
                        continue;
                    const float z = w1 * a.z + w2 * b.z + w3 * c.z;
                    float &zb = depth[static_cast<size_t>(y) * dst.w + x];
                    // At equal depth the pixel drawn first stays.
                    if (z <= zb)
                        continue;
                    zb = z;
                    vec3f kd = mat.kd, ka = mat.ka;
                    if (tex && !f.uv.empty()) {
                        // Texture coordinates run parallel to the corners, so they use the same
                        // fan indices as the positions.
                        const vec2f ta = f.uv[0], tb = f.uv[k], tc = f.uv[k + 1];
                        const float u = w1 * ta.x + w2 * tb.x + w3 * tc.x;
                        const float v = w1 * ta.y + w2 * tb.y + w3 * tc.y;
                        // Files count v upwards; pictures are stored top row first.
                        const rgba t = canvas_sample(*tex, (u - std::floor(u)) * tex->w,
                                                     (1 - (v - std::floor(v))) * tex->h);
                        // The texture modulates the whole lit colour, as in the game.
                        kd = {kd.x * t.r, kd.y * t.g, kd.z * t.b};
                        ka = {ka.x * t.r, ka.y * t.g, ka.z * t.b};
                    }
                    // Averages how far the face looks at the viewer and at the light; a face seen
                    // head-on has diffuse 0.3714 and so a base of about 0.69. Larger ns narrows
                    // the highlight.
                    const float highlight =
                        std::pow(std::max(0.0f, n.z * 0.5f + diffuse * 0.5f), mat.ns * 0.5f);
                    dst.at(x, y) =
                        colour(clamp01(kd.x * lit.x + ka.x + mat.ks.x * 0.25f * highlight),
                               clamp01(kd.y * lit.y + ka.y + mat.ks.y * 0.25f * highlight),
                               clamp01(kd.z * lit.z + ka.z + mat.ks.z * 0.25f * highlight));
                }
        }
    }
}

} // namespace

// Measures first, then draws, because the canvas needs its final height up front. fonts must hold
// at least one entry: the first one writes the labels.
void sheet_write(const asset_images &images, const std::vector<model> &models,
                 const std::vector<font_asset> &fonts, const std::string &path) {
    const int per_row = SHEET_W / (CELL + 16);
    // Lay the pictures out first to know the height: wide strips take a row.
    struct slot {
        const image_asset *a;
        int x, y, w, h;
    };
    std::vector<slot> slots;
    int x = 16, y = 16, col = 0;
    for (const image_asset &a : images.list) {
        const float aspect = static_cast<float>(a.pic.w) / a.pic.h;
        // A strip takes about as many columns as its aspect ratio, at most a full row of nine. The
        // cap also ensures that a picture fits once it has moved to a new row.
        const int span = aspect >= 4 ? std::min(per_row, static_cast<int>(aspect + 0.5f)) : 1;
        if (col + span > per_row) {
            col = 0;
            x = 16;
            y += CELL + GAP;
        }
        const int box_w = span * (CELL + 16) - 16;
        // Fits the width first, then the height if that is too tall. An aspect of 4 spans four
        // cells, 816 wide, which would make it 204 high, so it becomes 768 x 192.
        int w = box_w, h = static_cast<int>(box_w / aspect);
        if (h > CELL) {
            h = CELL;
            w = static_cast<int>(CELL * aspect);
        }
        slots.push_back({&a, x + (box_w - w) / 2, y + (CELL - h) / 2, w, h});
        x += span * (CELL + 16);
        col += span;
    }
    const int models_y = y + CELL + GAP + 16;
    const int model_cell = 240;
    const int models_per_row = SHEET_W / (2 * model_cell + 32);
    // Rounds up, so five models at four per row take two rows, and no models take none.
    const int model_rows = (static_cast<int>(models.size()) + models_per_row - 1) / models_per_row;
    const int fonts_y = models_y + model_rows * (model_cell + GAP);
    const int height = fonts_y + 150 + 16;

    canvas sheet = canvas_new(SHEET_W, height, BACKGROUND);
    const font_asset &label_font = fonts[0];
    const canvas &label_atlas = assets_find(images, label_font.atlas).pic;
    for (const slot &s : slots) {
        place(sheet, *s.a, s.x, s.y, s.w, s.h);
        fonts_draw_line(sheet, label_font, label_atlas, s.a->name, s.x, s.y + s.h + 16, 1,
                        colour(0.6f, 0.7f, 0.8f));
    }
    for (size_t i = 0; i < models.size(); i++) {
        const int mx = 16 + static_cast<int>(i % models_per_row) * (2 * model_cell + 32);
        const int my = models_y + static_cast<int>(i / models_per_row) * (model_cell + GAP);
        // Half a view is 120 pixels, which shows about 0.55 units either side of the centre at 220
        // and about 1.09 at 110.
        const float zoom = models[i].name == "brute" ? 110 : 220;
        // Both views go on a canvas of their own, so a model too large for it is cut at its border
        // instead of running over the neighbours.
        canvas cell = canvas_new(2 * model_cell, model_cell, colour(0.08f, 0.1f, 0.16f));
        render_model(cell, models[i], images, rotation(0, 0), model_cell / 2, model_cell / 2, zoom);
        render_model(cell, models[i], images, rotation(-1.0f, 0.6f), model_cell * 3 / 2,
                     model_cell / 2, zoom);
        canvas_blit(sheet, cell, mx, my);
        fonts_draw_line(sheet, label_font, label_atlas, models[i].name, mx, my + model_cell + 16, 1,
                        colour(0.6f, 0.7f, 0.8f));
    }
    const std::string sample = "Play  Credits  Quit  x12  get ready!  0123456789  The quick brown "
                               "fox jumps over [the] lazy dog? #$%&*@ {~|^_} <;:,.'\"`> /\\";
    float line_y = fonts_y + 20;
    for (const font_asset &f : fonts) {
        line_y += f.size * 1.2f;
        fonts_draw_line(sheet, f, assets_find(images, f.atlas).pic, f.name + ": " + sample, 16,
                        line_y, 1, colour(1, 1, 1));
    }
    canvas_write_png(sheet, blend_kind::opaque, path);
}
