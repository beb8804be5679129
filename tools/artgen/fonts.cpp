// FreeType rasterisation and atlas packing. Each glyph keeps a one-pixel
// clear border inside its rectangle so that linear filtering at the quad's
// edges never picks up a neighbour; rectangles taller than wide are stored
// transposed ("rotated") when that packs the atlas tighter.
#include "fonts.h"

#include <algorithm>
#include <cstdio>
#include <ft2build.h>
#include FT_FREETYPE_H

namespace {

// Turns outline glyphs into coverage bitmaps, packs them into one atlas per font, and writes or
// draws text from the result. Atlas building rasterises the printable ASCII range, tries several
// packings and copies each bitmap to its final place. The glyph records carry the metrics and
// atlas positions on to the definition file and to the line drawer, which undoes any transposing
// through texture coordinates. The text mask skips the atlas and composes freshly rasterised
// glyphs directly. All of it shares one FreeType library handle, while faces are opened and
// released per font or mask.
constexpr const char *REGULAR_FACE = "/usr/share/fonts/truetype/play/Play-Regular.ttf";
constexpr const char *BOLD_FACE = "/usr/share/fonts/truetype/play/Play-Bold.ttf";
constexpr int FIRST_CODE = 32, LAST_CODE = 126;

// A glyph without ink keeps an empty cover and zero width and height, so the copy loops do nothing
// for it while its advance still counts.
struct raster {
    font_glyph g;
    std::vector<float> cover; // width x height, border included
};

// Starts FreeType on first use and keeps the handle for the rest of the run, since open faces
// depend on it.
FT_Library library() {
    static FT_Library lib = nullptr;
    if (!lib && FT_Init_FreeType(&lib))
        artgen_fail("FreeType failed to start");
    return lib;
}

// The caller owns the face and must release it with FT_Done_Face. A width of 0 in the size call
// means the same as the height.
FT_Face open_face(const char *path, int pixel_size) {
    FT_Face face;
    if (FT_New_Face(library(), path, 0, &face))
        artgen_fail(std::string("cannot open font ") + path + " (install fonts-play)");
    if (FT_Set_Pixel_Sizes(face, 0, pixel_size))
        artgen_fail(std::string("cannot size font ") + path);
    return face;
}

raster rasterise(FT_Face face, int code) {
    // Rendering in this mode gives 8-bit grey coverage, which is why the copy below divides by
    // 255.
    if (FT_Load_Char(face, code, FT_LOAD_RENDER | FT_LOAD_TARGET_LIGHT))
        artgen_fail("FreeType cannot render character " + std::to_string(code));
    const FT_GlyphSlot slot = face->glyph;
    const FT_Bitmap &bm = slot->bitmap;
    raster r;
    // FreeType advances are in 64ths of a pixel, and adding 32 before the shift rounds to the
    // nearest: 600 becomes 632 >> 6 = 9.
    r.g = {code, 0, 0, 0, 0, static_cast<int>((slot->advance.x + 32) >> 6), 0, 0, 0};
    if (bm.width == 0 || bm.rows == 0)
        return r;
    const int w = bm.width + 2, h = bm.rows + 2;
    r.g.width = w;
    r.g.height = h;
    // The offsets move out by one pixel to match the border. The y offset counts upwards from the
    // baseline to the top row, so it grows where x shrinks.
    r.g.x_offset = slot->bitmap_left - 1;
    r.g.y_offset = slot->bitmap_top + 1;
    r.cover.assign(static_cast<size_t>(w) * h, 0);
    // Source rows are pitch bytes apart, which may exceed the width; target rows are w apart, and
    // the added ones step over the border.
    for (unsigned y = 0; y < bm.rows; y++)
        for (unsigned x = 0; x < bm.width; x++)
            r.cover[(y + 1) * w + x + 1] = bm.buffer[y * bm.pitch + x] / 255.0f;
    return r;
}

// Shelf packing by decreasing height at a fixed width; returns the height
// used, or -1 when a rectangle does not fit across.
int shelf_pack(std::vector<raster> &glyphs, int width, bool lay_flat) {
    std::vector<raster *> order;
    for (raster &r : glyphs) {
        // Packing writes its result into the glyphs themselves, so each call overwrites the
        // rotation and positions of the one before.
        r.g.rotated = lay_flat && r.g.height > r.g.width ? 1 : 0;
        if (r.g.width > 0)
            order.push_back(&r);
    }
    auto w_of = [](const raster *r) { return r->g.rotated ? r->g.height : r->g.width; };
    auto h_of = [](const raster *r) { return r->g.rotated ? r->g.width : r->g.height; };
    // With the tallest first, a shelf's height is set by its first rectangle. The stable sort
    // keeps equal heights in code order, so the layout is repeatable.
    std::stable_sort(order.begin(), order.end(),
                     [&](const raster *a, const raster *b) { return h_of(a) > h_of(b); });
    int x = 0, y = 0, shelf = 0;
    for (raster *r : order) {
        if (w_of(r) > width)
            return -1;
        if (x + w_of(r) > width) {
            y += shelf;
            x = 0;
            shelf = 0;
        }
        r->g.tex_x = x;
        r->g.tex_y = y;
        x += w_of(r);
        shelf = std::max(shelf, h_of(r));
    }
    // The last shelf is still open, so its height is added here. At width 64, rectangles of 40x20,
    // 30x18 and 20x10 land at (0,0), (0,20) and (30,20), giving 38.
    return y + shelf;
}

// Exact powers stay as they are: 64 gives 64, 65 gives 128, and anything up to 1 gives 1.
int next_power_of_two(int v) {
    int p = 1;
    while (p < v)
        p *= 2;
    return p;
}

font_asset make_font(asset_images &set, const std::string &name, const char *face_path, int size) {
    FT_Face face = open_face(face_path, size);
    std::vector<raster> glyphs;
    for (int code = FIRST_CODE; code <= LAST_CODE; code++)
        glyphs.push_back(rasterise(face, code));
    FT_Done_Face(face);

    // The smallest power-of-two atlas, trying both upright and laid-flat
    // packings; on a tie the upright one wins.
    int best_w = 0, best_h = 0;
    bool best_flat = false;
    for (int flat = 0; flat <= 1; flat++)
        for (int w = 64; w <= 1024; w *= 2) {
            const int used = shelf_pack(glyphs, w, flat);
            if (used < 0)
                continue;
            const int h = next_power_of_two(used);
            // Equal areas are decided by the rows used, and the strict comparison keeps the
            // earlier trial when those match too. Measuring the best again repacks the glyphs,
            // which is harmless as their positions are not read until after the loop.
            if (best_w == 0 || w * h < best_w * best_h ||
                (w * h == best_w * best_h && used < shelf_pack(glyphs, best_w, best_flat))) {
                best_w = w;
                best_h = h;
                best_flat = flat;
            }
        }
    // The glyphs hold whichever trial ran last, so the winner is packed once more before its
    // positions are used.
    shelf_pack(glyphs, best_w, best_flat);

    canvas atlas = canvas_new(best_w, best_h);
    font_asset font{name, size, name + ".png", {}};
    for (const raster &r : glyphs) {
        for (int y = 0; y < r.g.height; y++)
            for (int x = 0; x < r.g.width; x++) {
                const float a = r.cover[y * r.g.width + x];
                // A rotated rectangle holds the glyph transposed.
                const int ax = r.g.tex_x + (r.g.rotated ? y : x);
                const int ay = r.g.tex_y + (r.g.rotated ? x : y);
                atlas.at(ax, ay) = colour(1, 1, 1, a);
            }
        font.glyphs.push_back(r.g);
    }
    assets_add(set, font.atlas, std::move(atlas), blend_kind::mask);
    return font;
}

} // namespace

std::vector<font_asset> fonts_make(asset_images &set) {
    return {make_font(set, "rirozid-small", REGULAR_FACE, 16),
            make_font(set, "rirozid-medium", BOLD_FACE, 24),
            make_font(set, "rirozid-big", BOLD_FACE, 48)};
}

void fonts_write_fontdef(const font_asset &font, const std::string &path) {
    FILE *f = std::fopen(path.c_str(), "w");
    if (!f)
        artgen_fail("cannot write " + path);
    std::fprintf(
        f,
        "# %s: generated by artgen from the Play typeface (SIL Open Font License,\n"
        "# see %s).\n"
        "# glyph: code width height x-offset y-offset advance reserved tex-x tex-y rotated\n",
        font.name.c_str(), FONTS_LICENCE_NAME);
    std::fprintf(f, "%s {\n    source \"%s\"\n    size %d\n", font.name.c_str(), font.atlas.c_str(),
                 font.size);
    // The literal 0 fills the reserved column between the advance and the atlas position.
    for (const font_glyph &g : font.glyphs)
        std::fprintf(f, "    glyph %d %d %d %d %d %d 0 %d %d %d\n", g.code, g.width, g.height,
                     g.x_offset, g.y_offset, g.advance, g.tex_x, g.tex_y, g.rotated);
    std::fprintf(f, "}\n");
    // Output is buffered, so a full disk may only show when the file is closed.
    if (std::fclose(f) != 0)
        artgen_fail("cannot write " + path);
}

canvas fonts_text_mask(const std::string &text, int pixel_size, int pad) {
    FT_Face face = open_face(BOLD_FACE, pixel_size);
    std::vector<raster> glyphs;
    int width = 0;
    for (char ch : text) {
        // Where char is signed, bytes above 127 would turn into negative codes without this cast.
        glyphs.push_back(rasterise(face, static_cast<unsigned char>(ch)));
        width += glyphs.back().g.advance;
    }
    // The metrics belong to the face and must be read before it is released. The descender is
    // negative below the baseline, so it is negated before the shift: -320 gives 5 pixels.
    const int ascent = static_cast<int>(face->size->metrics.ascender >> 6);
    const int descent = static_cast<int>(-face->size->metrics.descender >> 6);
    FT_Done_Face(face);
    canvas c = canvas_new(width + 2 * pad, ascent + descent + 2 * pad);
    int pen = pad;
    for (const raster &r : glyphs) {
        for (int y = 0; y < r.g.height; y++)
            for (int x = 0; x < r.g.width; x++) {
                const int px = pen + r.g.x_offset + x, py = pad + ascent - r.g.y_offset + y;
                // A glyph may reach outside its advance, so pixels beyond the canvas are dropped.
                // Adding lets neighbouring rectangles overlap without an empty border wiping out
                // ink.
                if (px >= 0 && py >= 0 && px < c.w && py < c.h)
                    c.at(px, py) = add(c.at(px, py), colour(1, 1, 1, r.cover[y * r.g.width + x]));
            }
        pen += r.g.advance;
    }
    return c;
}

void fonts_draw_line(canvas &dst, const font_asset &font, const canvas &atlas,
                     const std::string &text, float x, float baseline, float zoom, rgba tint) {
    float pen = x;
    for (char ch : text) {
        const font_glyph *g = nullptr;
        for (const font_glyph &cand : font.glyphs)
            if (cand.code == static_cast<unsigned char>(ch))
                g = &cand;
        // A character the font lacks draws nothing and leaves the pen where it was.
        if (!g)
            continue;
        // The four corners' texture coordinates in atlas pixels, in the
        // order top-left, top-right, bottom-right, bottom-left of the quad.
        const float sl = g->tex_x, tt = g->tex_y;
        // A rotated glyph occupies height by width in the atlas, so the two extents swap.
        const float sr = g->tex_x + (g->rotated ? g->height : g->width);
        const float tb = g->tex_y + (g->rotated ? g->width : g->height);
        vec2f tc[4];
        if (g->rotated) {
            // For a 6x10 glyph stored at (100, 50), the quad's top-right corner reads (100, 56)
            // and its bottom-left (110, 50), which turns the glyph upright again.
            tc[0] = {sl, tt}, tc[1] = {sl, tb}, tc[2] = {sr, tb}, tc[3] = {sr, tt};
        } else {
            tc[0] = {sl, tt}, tc[1] = {sr, tt}, tc[2] = {sr, tb}, tc[3] = {sl, tb};
        }
        const float left = pen + g->x_offset * zoom, top = baseline - g->y_offset * zoom;
        const int x0 = static_cast<int>(std::floor(left)), y0 = static_cast<int>(std::floor(top));
        const int x1 = static_cast<int>(std::ceil(left + g->width * zoom)),
                  y1 = static_cast<int>(std::ceil(top + g->height * zoom));
        for (int py = y0; py < y1; py++)
            for (int px = x0; px < x1; px++) {
                if (px < 0 || py < 0 || px >= dst.w || py >= dst.h)
                    continue;
                // Takes the pixel's centre as a fraction of the quad; rounding the bounds outwards
                // lets in centres that lie outside it, and the test below skips those.
                const float fx = (px + 0.5f - left) / (g->width * zoom);
                const float fy = (py + 0.5f - top) / (g->height * zoom);
                if (fx < 0 || fy < 0 || fx > 1 || fy > 1)
                    continue;
                // Blending the four corners bilinearly serves both orientations, as the rotation
                // is already in their order.
                const float s = (1 - fx) * (1 - fy) * tc[0].x + fx * (1 - fy) * tc[1].x +
                                fx * fy * tc[2].x + (1 - fx) * fy * tc[3].x;
                const float t = (1 - fx) * (1 - fy) * tc[0].y + fx * (1 - fy) * tc[1].y +
                                fx * fy * tc[2].y + (1 - fx) * fy * tc[3].y;
                const float a = canvas_sample(atlas, s, t).a;
                dst.at(px, py) = over(scale(tint, a), dst.at(px, py));
            }
        // The pen stays fractional under zoom, so rounding errors do not build up along the line.
        pen += g->advance * zoom;
    }
}
