// Drawable bitmap fonts: each glyph of a parsed font becomes one OpenGL
// display list that draws its textured quad and moves the pen by its advance,
// so a text is one list call per character. The lists belong to the OpenGL
// context and are released and rebuilt around a display-mode change.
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

// Start-up: parses the three font definition files of the data directory and
// makes font_small, font_medium and font_big.
void fonts_load();
// Loads the font's atlas as a texture and builds its display lists.
font_render_info *font_render_create(font_info *fi);
void font_build_lists(font_render_info *fri);
void font_release_lists(font_render_info *fri);
// The same for the three fonts, small, medium and big in that order. Around a
// display-mode change: release before the new mode is set, rebuild after the
// textures have been restored.
void fonts_rebuild_lists();
void fonts_release_lists();

// Draws the printf-formatted text with its pen starting at (x, y) of the
// current modelview space, scaled by scale, in the current colour.
void font_draw_text(const font_render_info *fri, int x, int y, float scale, const char *format, ...)
    __attribute__((format(printf, 5, 6)));
// Width of the formatted text in unscaled pixels: the advances of its glyphs,
// and the font's size for each character the font has no glyph for.
int font_text_width(const font_render_info *fri, const char *format, ...)
    __attribute__((format(printf, 2, 3)));
// The width of the glyph for code, which the font must have.
int font_glyph_width(const font_render_info *fri, int code);
