// The game's three fonts as the layers below drawing know them: the glyphs of
// each parsed font by code, and the widths of texts and glyphs. The atlases
// and display lists that draw them are the renderer's (font_render).
#pragma once

#include "core/fontdef.h"

struct image;

struct font_render_info {
    glyph_info *glyph_by_code[MAX_GLYPH_CODE + 1]; // null where the font has no glyph
    font_info *font;                               // owned
    struct image *image;                           // the atlas, owned by the texture table
    int size;                                      // nominal pixel size
    int texture;                                   // texture handle of the atlas
    unsigned display_list_base;                    // list of code 0; 0 while the font has no lists
};

// Texts are cut to this many characters.
constexpr int FONT_MAX_TEXT_LENGTH = 79;

extern font_render_info *font_small, *font_medium, *font_big;

// Parses the three font definition files of the data directory and makes
// font_small, font_medium and font_big with their glyphs, without atlases.
void font_metrics_load();
// A font's record with its glyphs by code (a later glyph of a code replaces
// an earlier one); no atlas, no lists.
font_render_info *font_metrics_create(font_info *fi);

// Width of the formatted text in unscaled pixels: the advances of its glyphs,
// and the font's size for each character the font has no glyph for.
int font_text_width(const font_render_info *fri, const char *format, ...)
    __attribute__((format(printf, 2, 3)));
// The width of the glyph for code, which the font must have.
int font_glyph_width(const font_render_info *fri, int code);
