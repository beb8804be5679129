#include "textcontrast/measure.h"

#include "common/bench.h"
#include "rendering/gfx/image.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <tuple>

namespace {

// The glyphs' colour is that of the pixels they cover fully: the formula
// compares the text's colour with its background's, and a pixel the glyph
// covers in part mixes the two. Where fewer than FEW_GLYPH_PIXELS are
// covered this much (thin strokes), the next threshold stands for full.
constexpr float FULL[] = {0.95f, 0.8f, 0.5f};
constexpr int FEW_GLYPH_PIXELS = 8;
// A pixel covered at most this much is not covered at all.
constexpr float EMPTY = 0.02f;
// The ratio a row reaches is the one all but this share of its ring reach:
// a lone star beside a letter does not make the row unreadable, a bright rim
// under its letters does.
constexpr double RING_SHARE = 0.05;

double linear(unsigned byte) {
    const double c = byte / 255.0;
    return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
}

double pixel_luminance(uint32_t p) {
    return luminance_of(p & 0xffu, (p >> 8) & 0xffu, (p >> 16) & 0xffu);
}

// The atlas's alpha at texture coordinate (s, t), filtered linearly as the
// texture is, its edges clamped.
float atlas_alpha(const image *atlas, float s, float t) {
    const float x = s * atlas->width - 0.5f, y = t * atlas->height - 0.5f;
    const int x0 = static_cast<int>(std::floor(x)), y0 = static_cast<int>(std::floor(y));
    const float fx = x - x0, fy = y - y0;
    auto at = [atlas](int px, int py) {
        px = std::clamp(px, 0, atlas->width - 1);
        py = std::clamp(py, 0, atlas->height - 1);
        return static_cast<float>(atlas->bits[static_cast<size_t>(py) * atlas->width + px] >> 24) /
               255.f;
    };
    return (1 - fy) * ((1 - fx) * at(x0, y0) + fx * at(x0 + 1, y0)) +
           fy * ((1 - fx) * at(x0, y0 + 1) + fx * at(x0 + 1, y0 + 1));
}

// Coverage of pixels by texts, over a rectangle of the window.
struct coverage {
    int left, top, width, height;
    std::vector<float> c;
    coverage(int l, int t, int w, int h)
        : left(l), top(t), width(w), height(h), c(static_cast<size_t>(w) * h, 0.f) {}
    bool inside(int x, int y) const {
        return x >= left && y >= top && x < left + width && y < top + height;
    }
    float at(int x, int y) const {
        return inside(x, y) ? c[static_cast<size_t>(y - top) * width + (x - left)] : 0.f;
    }
    // Adds a text: each pixel whose centre lies in a glyph's quad takes the
    // atlas's alpha there, the largest where quads overlap.
    void add(const seen_text &text) {
        for (size_t q = 0; q + 3 < text.corners.size(); q += 4) {
            const font_corner *k = &text.corners[q];
            float min_x = k[0].x, max_x = k[0].x, min_y = k[0].y, max_y = k[0].y;
            for (int i = 1; i < 4; i++) {
                min_x = std::min(min_x, k[i].x);
                max_x = std::max(max_x, k[i].x);
                min_y = std::min(min_y, k[i].y);
                max_y = std::max(max_y, k[i].y);
            }
            // The quad is a parallelogram: p = k0 + u (k1 - k0) + v (k3 - k0).
            const float ax = k[1].x - k[0].x, ay = k[1].y - k[0].y;
            const float bx = k[3].x - k[0].x, by = k[3].y - k[0].y;
            const float det = ax * by - ay * bx;
            if (det == 0.f)
                continue;
            for (int y = static_cast<int>(std::floor(min_y)); y <= static_cast<int>(max_y); y++)
                for (int x = static_cast<int>(std::floor(min_x)); x <= static_cast<int>(max_x);
                     x++) {
                    if (!inside(x, y))
                        continue;
                    const float px = x + 0.5f - k[0].x, py = y + 0.5f - k[0].y;
                    const float u = (px * by - py * bx) / det, v = (ax * py - ay * px) / det;
                    if (u < 0.f || u >= 1.f || v < 0.f || v >= 1.f)
                        continue;
                    const float s = k[0].s + u * (k[1].s - k[0].s) + v * (k[3].s - k[0].s);
                    const float t = k[0].t + u * (k[1].t - k[0].t) + v * (k[3].t - k[0].t);
                    float &cell = c[static_cast<size_t>(y - top) * width + (x - left)];
                    cell = std::max(cell, atlas_alpha(text.font->image, s, t));
                }
        }
    }
};

struct box {
    float left, top, right, bottom;
};

box bounds(const seen_text &text) {
    box b{1e9f, 1e9f, -1e9f, -1e9f};
    for (const font_corner &k : text.corners) {
        b.left = std::min(b.left, k.x);
        b.right = std::max(b.right, k.x);
        b.top = std::min(b.top, k.y);
        b.bottom = std::max(b.bottom, k.y);
    }
    return b;
}

// The row's texts from left to right, a space where a gap shows.
std::string row_name(std::vector<const seen_text *> texts) {
    std::sort(texts.begin(), texts.end(),
              [](const seen_text *a, const seen_text *b) { return a->pen_x < b->pen_x; });
    std::string name;
    float right = 0.f;
    for (const seen_text *t : texts) {
        const box b = bounds(*t);
        if (!name.empty() && b.left - right > 0.3f * (b.bottom - b.top))
            name += ' ';
        name += t->text;
        right = b.right;
    }
    return name;
}

row_contrast measure_row(const image *frame, const coverage &all,
                         const std::vector<const seen_text *> &texts, double ring) {
    box b = bounds(*texts[0]);
    for (const seen_text *t : texts) {
        const box o = bounds(*t);
        b = {std::min(b.left, o.left), std::min(b.top, o.top), std::max(b.right, o.right),
             std::max(b.bottom, o.bottom)};
    }
    const int margin = static_cast<int>(std::ceil(ring)) + 1;
    const int left = std::max(0, static_cast<int>(std::floor(b.left)) - margin);
    const int top = std::max(0, static_cast<int>(std::floor(b.top)) - margin);
    const int right = std::min(frame->width, static_cast<int>(std::ceil(b.right)) + margin + 1);
    const int bottom = std::min(frame->height, static_cast<int>(std::ceil(b.bottom)) + margin + 1);
    row_contrast result{row_name(texts), 0.0, 0.0, 0, 0};
    if (right <= left || bottom <= top)
        return result;
    coverage own(left, top, right - left, bottom - top);
    for (const seen_text *t : texts)
        own.add(*t);

    auto pixel = [frame](int x, int y) {
        return frame->bits[static_cast<size_t>(y) * frame->width + x];
    };
    std::vector<double> glyph;
    for (float full : FULL) {
        glyph.clear();
        for (int y = top; y < bottom; y++)
            for (int x = left; x < right; x++)
                if (own.at(x, y) >= full)
                    glyph.push_back(pixel_luminance(pixel(x, y)));
        if (glyph.size() >= FEW_GLYPH_PIXELS)
            break;
    }
    if (glyph.empty())
        return result;
    const double text_l = bench_percentile(glyph, 0.5);

    // The ring: pixels no text covers, within ring pixels of the row's glyphs.
    std::vector<char> in_ring(own.c.size(), 0);
    const int reach = static_cast<int>(std::floor(ring));
    for (int y = top; y < bottom; y++)
        for (int x = left; x < right; x++) {
            if (own.at(x, y) <= EMPTY)
                continue;
            for (int dy = -reach; dy <= reach; dy++)
                for (int dx = -reach; dx <= reach; dx++) {
                    const int qx = x + dx, qy = y + dy;
                    if (dx * dx + dy * dy > ring * ring || !own.inside(qx, qy) ||
                        all.at(qx, qy) > EMPTY)
                        continue;
                    in_ring[static_cast<size_t>(qy - top) * own.width + (qx - left)] = 1;
                }
        }
    std::vector<double> ratios;
    for (int y = top; y < bottom; y++)
        for (int x = left; x < right; x++)
            if (in_ring[static_cast<size_t>(y - top) * own.width + (x - left)])
                ratios.push_back(contrast_ratio(text_l, pixel_luminance(pixel(x, y))));
    if (ratios.empty())
        return result;
    result.ratio = bench_percentile(ratios, RING_SHARE);
    result.text_luminance = text_l;
    result.glyph_pixels = static_cast<int>(glyph.size());
    result.ring_pixels = static_cast<int>(ratios.size());
    return result;
}

} // namespace

double luminance_of(unsigned r, unsigned g, unsigned b) {
    return 0.2126 * linear(r) + 0.7152 * linear(g) + 0.0722 * linear(b);
}

double contrast_ratio(double a, double b) {
    return (std::max(a, b) + 0.05) / (std::min(a, b) + 0.05);
}

std::vector<row_contrast> measure_rows(const image *frame, const std::vector<seen_text> &all,
                                       size_t first, size_t end, double ring_pixels) {
    coverage everything(0, 0, frame->width, frame->height);
    for (const seen_text &t : all)
        everything.add(t);
    // Rows: one pen line (to the pixel) and one colour (to a 64th).
    std::map<std::tuple<int, int, int, int, int>, std::vector<const seen_text *>> rows;
    for (size_t i = first; i < end && i < all.size(); i++) {
        const seen_text &t = all[i];
        auto q = [](float v) { return static_cast<int>(std::lround(v * 64.f)); };
        rows[{static_cast<int>(std::lround(t.pen_y)), q(t.color[0]), q(t.color[1]), q(t.color[2]),
              q(t.color[3])}]
            .push_back(&t);
    }
    std::vector<row_contrast> measured;
    for (const auto &row : rows)
        measured.push_back(measure_row(frame, everything, row.second, ring_pixels));
    return measured;
}
