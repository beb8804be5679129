// How well the rows of text of a drawn frame stand out from what is around
// them: the contrast ratio of relative luminances (1 to 21), between the
// pixels a row's glyphs cover fully and the pixels just around its glyphs.
#pragma once

#include "rendering/text/font_render.h"

#include <string>
#include <vector>

struct image;

// A text the game drew, as the font observer reported it.
struct seen_text {
    const font_render_info *font;
    std::string text;
    float color[4];
    float pen_x, pen_y;
    std::vector<font_corner> corners; // window pixels, four per glyph
};

struct row_contrast {
    std::string row;       // its texts from left to right
    double ratio;          // reached by all but the worst RING_SHARE of the pixels around
    double text_luminance; // the median of its fully covered pixels
    int glyph_pixels, ring_pixels;
};

// The relative luminance of an sRGB colour given in bytes.
double luminance_of(unsigned r, unsigned g, unsigned b);
// (lighter + 0.05) / (darker + 0.05).
double contrast_ratio(double a, double b);

// Groups the chosen texts into rows (texts on one pen line in one colour) and
// measures each in frame. Every text of all (the chosen among them) counts as
// glyphs, never as the pixels around a row. The ring around the glyphs is
// ring_pixels wide.
std::vector<row_contrast> measure_rows(const image *frame, const std::vector<seen_text> &all,
                                       size_t first, size_t end, double ring_pixels);
