// Floating-point pictures for the artwork generator: premultiplied RGBA
// pixels, compositing, blurs, signed-distance helpers and PNG output.
#pragma once

#include <cmath>
#include <string>
#include <vector>

// A premultiplied colour: r, g and b already carry the coverage a.
struct rgba {
    float r = 0, g = 0, b = 0, a = 0;
};

struct vec2f {
    float x = 0, y = 0;
};

// How a picture is meant to be blended by the game, which decides how it is
// stored and shown on the contact sheet. A mask is white with the coverage in
// alpha, white even where it is clear so that filtering never darkens edges.
enum class blend_kind { alpha, additive, opaque, mask };

struct canvas {
    int w = 0, h = 0;
    std::vector<rgba> px;
    rgba &at(int x, int y) { return px[static_cast<size_t>(y) * w + x]; }
    const rgba &at(int x, int y) const { return px[static_cast<size_t>(y) * w + x]; }
};

canvas canvas_new(int w, int h, rgba fill = {});

// A straight colour with coverage a, premultiplied.
inline rgba colour(float r, float g, float b, float a = 1) {
    return {r * a, g * a, b * a, a};
}
inline rgba scale(rgba c, float k) {
    return {c.r * k, c.g * k, c.b * k, c.a * k};
}
inline rgba add(rgba p, rgba q) {
    return {p.r + q.r, p.g + q.g, p.b + q.b, p.a + q.a};
}
inline rgba over(rgba top, rgba under) {
    const float k = 1 - top.a;
    return {top.r + under.r * k, top.g + under.g * k, top.b + under.b * k, top.a + under.a * k};
}
inline rgba mix(rgba p, rgba q, float t) {
    return add(scale(p, 1 - t), scale(q, t));
}

inline float clamp01(float v) {
    return v < 0 ? 0 : (v > 1 ? 1 : v);
}
inline float smoothstep(float e0, float e1, float x) {
    const float t = clamp01((x - e0) / (e1 - e0));
    return t * t * (3 - 2 * t);
}
inline float lerp(float a, float b, float t) {
    return a + (b - a) * t;
}

// Coverage of a shape whose signed distance (negative inside) is d pixels.
inline float coverage(float d) {
    return clamp01(0.5f - d);
}

// Signed distances in whatever units the caller works in.
float sd_segment(vec2f p, vec2f a, vec2f b);
float sd_box(vec2f p, vec2f c, vec2f half, float radius);
// Convex or concave polygon, vertices in order; negative inside.
float sd_polygon(vec2f p, const std::vector<vec2f> &poly);

// Calls f(x, y) with the centre of every pixel in pixel units and stores
// what it returns composited by mode: 0 replace, 1 over, 2 add.
template <typename F> void canvas_paint(canvas &c, int mode, F f) {
    for (int y = 0; y < c.h; y++)
        for (int x = 0; x < c.w; x++) {
            const rgba v = f(x + 0.5f, y + 0.5f);
            rgba &d = c.at(x, y);
            d = mode == 0 ? v : (mode == 1 ? over(v, d) : add(v, d));
        }
}

// As canvas_paint, averaging n x n samples per pixel for clean edges.
template <typename F> void canvas_paint_ss(canvas &c, int mode, int n, F f) {
    const float inv = 1.0f / (n * n);
    canvas_paint(c, mode, [&](float x, float y) {
        rgba sum;
        for (int j = 0; j < n; j++)
            for (int i = 0; i < n; i++)
                sum = add(sum, f(x - 0.5f + (i + 0.5f) / n, y - 0.5f + (j + 0.5f) / n));
        return scale(sum, inv);
    });
}

// Paints a shape given by its signed distance sd(p) in centred units, where
// the canvas's smaller side spans -1 to 1 and y grows downwards: the inside
// filled with fill, and around it (inside too) an added glow falling off
// over glow_width.
template <typename SD>
void canvas_shape(canvas &c, SD sd, rgba fill, rgba glow = {}, float glow_width = 0.1f) {
    const float half = 0.5f * (c.w < c.h ? c.w : c.h);
    canvas_paint_ss(c, 1, 2, [&](float x, float y) {
        const float d = sd(vec2f{(x - 0.5f * c.w) / half, (y - 0.5f * c.h) / half});
        const rgba ink = scale(fill, coverage(d * half));
        const float g = std::exp(-(d > 0 ? d : 0) / glow_width);
        return add(ink, scale(glow, g));
    });
}

// Separable Gaussian blur; wrap makes it seamless for tiling textures,
// otherwise pixels outside are transparent.
void canvas_blur(canvas &c, float sigma, bool wrap);
// Soft saturation: bright sums run into white instead of clipping hard.
void canvas_tonemap(canvas &c, float exposure);
// Copies src into dst with its top-left corner at (x, y), composited over.
void canvas_blit(canvas &dst, const canvas &src, int x, int y);
// Bilinear sample at a point in pixel units (pixel centres at +0.5); outside is transparent.
rgba canvas_sample(const canvas &c, float x, float y);
// A resized copy (box filter when shrinking, bilinear when growing).
canvas canvas_resize(const canvas &c, int w, int h);
// Signed distance in pixels from each pixel's centre to the edge of a mask
// (where its coverage crosses one half), negative inside; row by row.
std::vector<float> canvas_mask_distance(const canvas &mask);

// Writes an 8-bit PNG: RGBA for alpha pictures and masks, RGB otherwise
// (additive pictures store their light, opaque ones their colour).
void canvas_write_png(const canvas &c, blend_kind kind, const std::string &path);
// Reports an error and ends the generator.
[[noreturn]] void artgen_fail(const std::string &message);
