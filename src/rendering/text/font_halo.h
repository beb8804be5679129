// Halos that let a text read over anything behind it: for each glyph a soft
// round shape a little larger than the glyph, drawn under it in a tone far
// from the text's own (black behind light text, white behind dark text). A
// font's halos live in an atlas of their own, made from the font's atlas the
// first time the font is drawn with halos.
#pragma once

#include "core/font.h"

// Atlas texels a halo reaches beyond its glyph's rectangle on every side.
constexpr int FONT_HALO_REACH = 4;

// Where a glyph's halo lies in the halo atlas: its rectangle, upright
// (whether or not the glyph is stored transposed), FONT_HALO_REACH texels
// larger on every side than the glyph.
struct font_halo_cell {
    float s_left, t_top, s_right, t_bottom;
};

struct font_halo_atlas {
    const font_render_info *font;
    int texture; // texture handle of the halos
    font_halo_cell cells[MAX_GLYPH_CODE + 1];
    // The font's own atlas with fuller strokes, to draw its glyphs over their
    // halos: a texel covered by c covers 1 - (1 - c)^2, as if drawn twice,
    // so thin strokes (of a small font, or enlarged), which cover no pixel
    // fully, still show the text's colour against the halo.
    int glyph_texture;
};

// The font's halo atlas, made and registered as textures on first use.
const font_halo_atlas *font_halo_atlas_of(const font_render_info *fri);

// The halo's colour for a text of colour text (RGBA; a text that fades has
// its colour scaled by its alpha, as the game's fading texts do): black
// behind a light text, white behind a dark one, faded as the text is.
void font_halo_color(const float text[4], float halo[4]);
