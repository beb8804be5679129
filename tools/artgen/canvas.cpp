// Floating-point pictures: compositing, blurs, distance helpers, PNG files.
#include "canvas.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <png.h>

// Ends the process with status 1 instead of throwing, so callers need no cleanup path and the code
// after a failed check runs only on success.
void artgen_fail(const std::string &message) {
    std::fprintf(stderr, "artgen: %s\n", message.c_str());
    std::exit(1);
}

canvas canvas_new(int w, int h, rgba fill) {
    canvas c;
    c.w = w;
    c.h = h;
    // Widening w first makes the product a size_t, so a large picture can't overflow int.
    c.px.assign(static_cast<size_t>(w) * h, fill);
    return c;
}

namespace {

float dot(vec2f a, vec2f b) {
    return a.x * b.x + a.y * b.y;
}
vec2f sub(vec2f a, vec2f b) {
    return {a.x - b.x, a.y - b.y};
}

// One pass of a 1-D Gaussian along rows (horizontal) or columns.
void blur_pass(canvas &c, const std::vector<float> &kernel, bool horizontal, bool wrap) {
    // The kernel has odd length 2 * radius + 1 with its centre weight at index radius.
    const int radius = static_cast<int>(kernel.size() / 2);
    const int len = horizontal ? c.w : c.h;
    const int lines = horizontal ? c.h : c.w;
    // Each line is copied before it is overwritten; reading from c directly would feed already
    // blurred pixels into later sums.
    std::vector<rgba> line(len);
    for (int l = 0; l < lines; l++) {
        for (int i = 0; i < len; i++)
            line[i] = horizontal ? c.at(i, l) : c.at(l, i);
        for (int i = 0; i < len; i++) {
            rgba sum;
            for (int k = -radius; k <= radius; k++) {
                // With wrap, the double modulo also handles negative positions: for len 8, j = -1
                // gives -1, then 7. Without it, outside samples are dropped and the weights are
                // not rescaled, so a picture fades towards its borders.
                int j = i + k;
                if (wrap)
                    j = ((j % len) + len) % len;
                else if (j < 0 || j >= len)
                    continue;
                sum = add(sum, scale(line[j], kernel[k + radius]));
            }
            (horizontal ? c.at(i, l) : c.at(l, i)) = sum;
        }
    }
}

} // namespace

float sd_segment(vec2f p, vec2f a, vec2f b) {
    const vec2f pa = sub(p, a), ba = sub(b, a);
    const float len2 = dot(ba, ba);
    // h is how far along the segment the nearest point lies, 0 at a and 1 at b. A segment of zero
    // length gives 0, which leaves the plain distance to a.
    const float h = len2 > 0 ? clamp01(dot(pa, ba) / len2) : 0;
    const vec2f d = {pa.x - ba.x * h, pa.y - ba.y * h};
    return std::sqrt(dot(d, d));
}

float sd_box(vec2f p, vec2f c, vec2f half, float radius) {
    // The box is shrunk by radius here and grown back at the end, which rounds the corners. With
    // half 3 and radius 1, a point 5 to the right of the centre has qx = 3 and qy = -2, so the
    // result is 3 - 1 = 2.
    const float qx = std::fabs(p.x - c.x) - half.x + radius;
    const float qy = std::fabs(p.y - c.y) - half.y + radius;
    const float ox = std::max(qx, 0.0f), oy = std::max(qy, 0.0f);
    return std::sqrt(ox * ox + oy * oy) + std::min(std::max(qx, qy), 0.0f) - radius;
}

float sd_polygon(vec2f p, const std::vector<vec2f> &v) {
    const size_t n = v.size();
    // Distances stay squared until the return. The polygon needs at least one vertex, because v[0]
    // is read unconditionally.
    float d = dot(sub(p, v[0]), sub(p, v[0]));
    float s = 1;
    for (size_t i = 0, j = n - 1; i < n; j = i, i++) {
        const vec2f e = sub(v[j], v[i]), w = sub(p, v[i]);
        const float h = clamp01(dot(w, e) / dot(e, e));
        const vec2f b = {w.x - e.x * h, w.y - e.y * h};
        d = std::min(d, dot(b, b));
        // The sign flips at each edge that crosses p's row on one side of p, so an odd count means
        // inside whichever way the vertices wind. Pairing >= with < counts a vertex shared by two
        // edges once.
        const bool c1 = p.y >= v[i].y, c2 = p.y<v[j].y, c3 = e.x * w.y> e.y * w.x;
        if ((c1 && c2 && c3) || (!c1 && !c2 && !c3))
            s = -s;
    }
    return s * std::sqrt(d);
}

void canvas_blur(canvas &c, float sigma, bool wrap) {
    // Three sigmas hold nearly all of the weight: sigma 1.5 gives radius 5 and 11 weights. Sigma
    // must not be zero, as the weights divide by its square.
    const int radius = std::max(1, static_cast<int>(std::ceil(sigma * 3)));
    std::vector<float> kernel(2 * radius + 1);
    float total = 0;
    for (int k = -radius; k <= radius; k++)
        total += kernel[k + radius] = std::exp(-0.5f * k * k / (sigma * sigma));
    // Weights summing to 1 keep the overall brightness unchanged.
    for (float &k : kernel)
        k /= total;
    // A 2-D Gaussian is the product of two 1-D ones, so two passes give the full blur at far lower
    // cost.
    blur_pass(c, kernel, true, wrap);
    blur_pass(c, kernel, false, wrap);
}

void canvas_tonemap(canvas &c, float exposure) {
    // Zero stays zero and large values approach 1: at exposure 1, an input of 1 gives about 0.63
    // and 3 gives about 0.95.
    auto curve = [exposure](float v) { return 1 - std::exp(-v * exposure); };
    for (rgba &p : c.px) {
        // Colours saturate on their own curve so hot cores turn white.
        p = {curve(p.r), curve(p.g), curve(p.b), curve(p.a)};
    }
}

void canvas_blit(canvas &dst, const canvas &src, int x0, int y0) {
    for (int y = 0; y < src.h; y++)
        for (int x = 0; x < src.w; x++) {
            const int dx = x0 + x, dy = y0 + y;
            // Clipping per pixel lets src hang over any side of dst, including at negative
            // offsets.
            if (dx >= 0 && dy >= 0 && dx < dst.w && dy < dst.h)
                dst.at(dx, dy) = over(src.at(x, y), dst.at(dx, dy));
        }
}

rgba canvas_sample(const canvas &c, float x, float y) {
    // Shifting by half a pixel puts centres on whole numbers, so x = 2.5 returns column 2 unmixed.
    // Floor matters below zero: x = 0.2 gives x0 = -1 and tx = 0.7, blending with the transparent
    // outside.
    const float fx = x - 0.5f, fy = y - 0.5f;
    const int x0 = static_cast<int>(std::floor(fx)), y0 = static_cast<int>(std::floor(fy));
    const float tx = fx - x0, ty = fy - y0;
    auto get = [&](int px, int py) {
        return (px < 0 || py < 0 || px >= c.w || py >= c.h) ? rgba{} : c.at(px, py);
    };
    return mix(mix(get(x0, y0), get(x0 + 1, y0), tx), mix(get(x0, y0 + 1), get(x0 + 1, y0 + 1), tx),
               ty);
}

namespace {

// Squared distance transform of one line (Felzenszwalb and Huttenlocher):
// d[i] = min over j of (i - j)^2 + f[j].
void distance_line(const std::vector<double> &f, std::vector<double> &d) {
    const int n = static_cast<int>(f.size());
    std::vector<int> v(n);
    std::vector<double> z(n + 1);
    // Position where the parabolas rooted at q and p have equal height; q must differ from p.
    auto meet = [&](int q, int p) {
        return ((f[q] + 1.0 * q * q) - (f[p] + 1.0 * p * p)) / (2.0 * q - 2.0 * p);
    };
    // v[0..k] lists the roots of the parabolas forming the lower envelope, and parabola v[i] is
    // lowest between z[i] and z[i + 1].
    int k = 0;
    v[0] = 0;
    z[0] = -1e300;
    z[1] = 1e300;
    for (int q = 1; q < n; q++) {
        double s = meet(q, v[k]);
        // If the new parabola wins before the last one's range begins, the last one is hidden and
        // is dropped. The huge negative z[0] stops this before k falls below 0.
        while (s <= z[k]) {
            k--;
            s = meet(q, v[k]);
        }
        k++;
        v[k] = q;
        z[k] = s;
        z[k + 1] = 1e300;
    }
    k = 0;
    for (int q = 0; q < n; q++) {
        // k only moves forward as q grows, so the whole line takes linear time.
        while (z[k + 1] < q)
            k++;
        const double dq = q - v[k];
        d[q] = dq * dq + f[v[k]];
    }
}

// Distance in pixels from every pixel to the nearest pixel where inside(x, y).
template <typename F> std::vector<float> distance_to(int w, int h, F inside) {
    // Large but finite, since infinities would turn the subtraction in meet into NaN. If no pixel
    // is inside, every distance comes out near 1e10.
    constexpr double FAR = 1e20;
    std::vector<double> grid(static_cast<size_t>(w) * h);
    for (int y = 0; y < h; y++)
        for (int x = 0; x < w; x++)
            grid[static_cast<size_t>(y) * w + x] = inside(x, y) ? 0 : FAR;
    // Columns first, then rows over those results: squared distances add across the axes, so the
    // root is taken only in the second pass.
    std::vector<double> f(h), d(h);
    for (int x = 0; x < w; x++) {
        for (int y = 0; y < h; y++)
            f[y] = grid[static_cast<size_t>(y) * w + x];
        distance_line(f, d);
        for (int y = 0; y < h; y++)
            grid[static_cast<size_t>(y) * w + x] = d[y];
    }
    f.resize(w);
    d.resize(w);
    std::vector<float> out(grid.size());
    for (int y = 0; y < h; y++) {
        for (int x = 0; x < w; x++)
            f[x] = grid[static_cast<size_t>(y) * w + x];
        distance_line(f, d);
        for (int x = 0; x < w; x++)
            out[static_cast<size_t>(y) * w + x] = static_cast<float>(std::sqrt(d[x]));
    }
    return out;
}

} // namespace

std::vector<float> canvas_mask_distance(const canvas &mask) {
    auto in = [&](int x, int y) { return mask.at(x, y).a >= 0.5f; };
    const std::vector<float> to_inside = distance_to(mask.w, mask.h, in);
    const std::vector<float> to_outside =
        distance_to(mask.w, mask.h, [&](int x, int y) { return !in(x, y); });
    std::vector<float> out(to_inside.size());
    // Both maps measure between pixel centres, while the edge lies halfway between neighbours. The
    // pixels on either side of a straight edge therefore get 0.5 and -0.5 rather than 1 and -1.
    for (size_t i = 0; i < out.size(); i++)
        out[i] = to_inside[i] > 0 ? to_inside[i] - 0.5f : 0.5f - to_outside[i];
    return out;
}

canvas canvas_resize(const canvas &c, int w, int h) {
    canvas out = canvas_new(w, h);
    const float sx = static_cast<float>(c.w) / w, sy = static_cast<float>(c.h) / h;
    if (sx <= 1 && sy <= 1) {
        canvas_paint(out, 0, [&](float x, float y) { return canvas_sample(c, x * sx, y * sy); });
        return out;
    }
    // Enough samples that none are more than one source pixel apart: shrinking 256 to 100 has a
    // step of 2.56 and takes 3. An axis that isn't shrinking gets one sample at the pixel's
    // centre.
    const int nx = std::max(1, static_cast<int>(std::ceil(sx))),
              ny = std::max(1, static_cast<int>(std::ceil(sy)));
    canvas_paint(out, 0, [&](float x, float y) {
        rgba sum;
        for (int j = 0; j < ny; j++)
            for (int i = 0; i < nx; i++)
                sum = add(sum, canvas_sample(c, (x - 0.5f) * sx + (i + 0.5f) * sx / nx,
                                             (y - 0.5f) * sy + (j + 0.5f) * sy / ny));
        return scale(sum, 1.0f / (nx * ny));
    });
    return out;
}

void canvas_write_png(const canvas &c, blend_kind kind, const std::string &path) {
    const bool mask = kind == blend_kind::mask;
    const bool alpha = kind == blend_kind::alpha || mask;
    const int channels = alpha ? 4 : 3;
    std::vector<png_byte> rows(static_cast<size_t>(c.w) * c.h * channels);
    auto byte = [](float v) { return static_cast<png_byte>(std::lround(clamp01(v) * 255.0f)); };
    size_t o = 0;
    // For an alpha picture, red 0.8 with coverage 0.2 is stored as coverage 0.8 and red 1, which
    // multiply back to 0.8. Coverage up to 1/512 rounds to byte 0 anyway, so its colour becomes
    // black instead of being divided by almost nothing.
    for (const rgba &p : c.px) {
        // Light brighter than its coverage (a glow's hot core) needs the
        // coverage raised so that the stored straight colour can carry it.
        const float a = alpha && !mask ? clamp01(std::max({p.a, p.r, p.g, p.b})) : clamp01(p.a);
        // Alpha pictures store straight colour; the others store what they add.
        const float k = alpha ? (a > 1.0f / 512 ? 1 / a : 0) : 1;
        rows[o++] = mask ? 255 : byte(p.r * k);
        rows[o++] = mask ? 255 : byte(p.g * k);
        rows[o++] = mask ? 255 : byte(p.b * k);
        if (alpha)
            rows[o++] = byte(a);
    }
    FILE *f = std::fopen(path.c_str(), "wb");
    if (!f)
        artgen_fail("cannot write " + path);
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    // Null handlers leave libpng's default error route, which jumps back to this setjmp with a
    // nonzero value. It must therefore be set before the writing calls below.
    if (!png || !info || setjmp(png_jmpbuf(png)))
        artgen_fail("libpng failed on " + path);
    png_init_io(png, f);
    png_set_compression_level(png, 9);
    png_set_IHDR(png, info, c.w, c.h, 8, alpha ? PNG_COLOR_TYPE_RGB_ALPHA : PNG_COLOR_TYPE_RGB,
                 PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    for (int y = 0; y < c.h; y++)
        png_write_row(png, &rows[static_cast<size_t>(y) * c.w * channels]);
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    // Buffered data may reach the disk only on closing, so a write error can first show up here.
    if (std::fclose(f) != 0)
        artgen_fail("cannot write " + path);
}
