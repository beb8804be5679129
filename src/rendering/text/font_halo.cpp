// Halo atlases made from the fonts' own atlases, and the halos' colours.
#include "rendering/text/font_halo.h"

#include "rendering/gfx/gl_util.h"
#include "rendering/gfx/image.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

namespace {

// A halo is full over a glyph and within HALO_SOLID texels of it, then
// fades out over HALO_SOFT. Texels the glyph covers by a third or more count
// fully, so the full part starts at the glyph's visible edge.
constexpr float HALO_SOLID = 2.5f;
constexpr float HALO_SOFT = 1.5f;
constexpr float EDGE_WEIGHT = 3.f;
static_assert(HALO_SOLID + HALO_SOFT <= FONT_HALO_REACH, "a halo stays inside its cell");
constexpr int CELL_GAP = 1;          // empty texels between cells: filtering never mixes two
constexpr int MIN_ATLAS_WIDTH = 512; // texels; rows of cells fill it left to right

// A text whose relative luminance reaches this is light and gets a black
// halo; below it, a white one. The split is where both give the same
// contrast ratio, (L + 0.05) / 0.05 = 1.05 / (L + 0.05), about 4.58 to 1:
// any other text colour gets more. (A tint of the text's hue in the halo
// would cost the colours near the split the ratio of 4.5 to 1.)
constexpr float LIGHT_TEXT = 0.1791f;

std::vector<std::unique_ptr<font_halo_atlas>> atlases;

// How much the font's atlas covers pixel (x, y) of the upright glyph.
float glyph_coverage(const image *atlas, const glyph_info *g, int x, int y) {
    const int ax = g->tex_x + (g->rotated ? y : x);
    const int ay = g->tex_y + (g->rotated ? x : y);
    if (ax < 0 || ay < 0 || ax >= atlas->width || ay >= atlas->height)
        return 0.f;
    return static_cast<float>(atlas->bits[static_cast<size_t>(ay) * atlas->width + ax] >> 24) /
           255.f;
}

// How much of a halo a covered texel lends a texel dx, dy away (texel
// centres lie whole texels apart): full up to HALO_SOLID, then fading.
struct fade_kernel {
    float weight[2 * FONT_HALO_REACH + 1][2 * FONT_HALO_REACH + 1];
    fade_kernel() : weight{} {
        for (int dy = -FONT_HALO_REACH; dy <= FONT_HALO_REACH; dy++)
            for (int dx = -FONT_HALO_REACH; dx <= FONT_HALO_REACH; dx++) {
                const float d = std::sqrt(static_cast<float>(dx * dx + dy * dy));
                weight[dy + FONT_HALO_REACH][dx + FONT_HALO_REACH] =
                    std::clamp((HALO_SOLID + HALO_SOFT - d) / HALO_SOFT, 0.f, 1.f);
            }
    }
};

// Draws one glyph's halo with its cell's top left at (left, top) of halo:
// each texel takes the most any covered texel of the glyph lends it.
void draw_cell(image *halo, int left, int top, const image *atlas, const glyph_info *g) {
    static const fade_kernel kernel;
    const int w = g->width + 2 * FONT_HALO_REACH, h = g->height + 2 * FONT_HALO_REACH;
    std::vector<float> alpha(static_cast<size_t>(w) * h, 0.f);
    for (int y = 0; y < g->height; y++)
        for (int x = 0; x < g->width; x++) {
            const float c = std::min(1.f, EDGE_WEIGHT * glyph_coverage(atlas, g, x, y));
            if (c == 0.f)
                continue;
            for (int dy = -FONT_HALO_REACH; dy <= FONT_HALO_REACH; dy++) {
                float *row =
                    &alpha[static_cast<size_t>(y + FONT_HALO_REACH + dy) * w + x + FONT_HALO_REACH];
                for (int dx = -FONT_HALO_REACH; dx <= FONT_HALO_REACH; dx++)
                    row[dx] = std::max(
                        row[dx], c * kernel.weight[dy + FONT_HALO_REACH][dx + FONT_HALO_REACH]);
            }
        }
    for (int cy = 0; cy < h; cy++)
        for (int cx = 0; cx < w; cx++) {
            const uint32_t a =
                static_cast<uint32_t>(std::lround(alpha[static_cast<size_t>(cy) * w + cx] * 255.f));
            halo->bits[static_cast<size_t>(top + cy) * halo->width + left + cx] =
                (a << 24) | 0x00ffffffu;
        }
}

// The font's atlas with every texel's coverage c made 1 - (1 - c)^2.
image *fuller_strokes(const image *atlas) {
    image *fuller = image_new(atlas->width, atlas->height);
    for (size_t i = 0; i < static_cast<size_t>(atlas->width) * atlas->height; i++) {
        const float c = static_cast<float>(atlas->bits[i] >> 24) / 255.f;
        const uint32_t a =
            static_cast<uint32_t>(std::lround((1.f - (1.f - c) * (1.f - c)) * 255.f));
        fuller->bits[i] = (atlas->bits[i] & 0x00ffffffu) | (a << 24);
    }
    return fuller;
}

font_halo_atlas *make_atlas(const font_render_info *fri) {
    auto made = std::make_unique<font_halo_atlas>();
    made->font = fri;
    // Rows of cells, in the order of the codes.
    struct place {
        const glyph_info *glyph;
        int x, y;
    };
    std::vector<place> places;
    int width = MIN_ATLAS_WIDTH;
    for (const glyph_info *g : fri->glyph_by_code)
        if (g)
            width = std::max(width, g->width + 2 * FONT_HALO_REACH + 2 * CELL_GAP);
    int x = CELL_GAP, y = CELL_GAP, row_height = 0;
    for (const glyph_info *g : fri->glyph_by_code) {
        if (!g)
            continue;
        const int w = g->width + 2 * FONT_HALO_REACH, h = g->height + 2 * FONT_HALO_REACH;
        if (x + w + CELL_GAP > width) {
            x = CELL_GAP;
            y += row_height + CELL_GAP;
            row_height = 0;
        }
        places.push_back({g, x, y});
        x += w + CELL_GAP;
        row_height = std::max(row_height, h);
    }
    const int height = y + row_height + CELL_GAP;
    image *halo = image_new(width, height);
    for (const place &p : places) {
        draw_cell(halo, p.x, p.y, fri->image, p.glyph);
        const float w = static_cast<float>(width), h = static_cast<float>(height);
        made->cells[p.glyph->code] = {p.x / w, p.y / h,
                                      (p.x + p.glyph->width + 2 * FONT_HALO_REACH) / w,
                                      (p.y + p.glyph->height + 2 * FONT_HALO_REACH) / h};
    }
    made->texture = texture_register(halo);
    made->glyph_texture = texture_register(fuller_strokes(fri->image));
    atlases.push_back(std::move(made));
    return atlases.back().get();
}

float linear(float c) {
    return c <= 0.04045f ? c / 12.92f : std::pow((c + 0.055f) / 1.055f, 2.4f);
}

} // namespace

const font_halo_atlas *font_halo_atlas_of(const font_render_info *fri) {
    for (const std::unique_ptr<font_halo_atlas> &a : atlases)
        if (a->font == fri)
            return a.get();
    return make_atlas(fri);
}

void font_halo_color(const float text[4], float halo[4]) {
    const float a = text[3];
    float full[3];
    for (int i = 0; i < 3; i++)
        full[i] = a > 0.f ? std::min(text[i] / a, 1.f) : text[i];
    const float luminance =
        0.2126f * linear(full[0]) + 0.7152f * linear(full[1]) + 0.0722f * linear(full[2]);
    const float tone = luminance >= LIGHT_TEXT ? 0.f : 1.f;
    for (int i = 0; i < 3; i++)
        halo[i] = tone * a;
    halo[3] = a;
}
