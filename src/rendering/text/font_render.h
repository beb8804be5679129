// Drawable bitmap fonts: each glyph of a parsed font becomes one OpenGL
// display list that draws its textured quad and moves the pen by its advance,
// so a text is one list call per character. The lists belong to the OpenGL
// context and are released and rebuilt around a display-mode change.
#pragma once

#include "core/font.h"

// Start-up: parses the three font definition files of the data directory and
// makes font_small, font_medium and font_big with their atlases and lists.
void fonts_load();
// Start-up after font_metrics_load: the three fonts' atlases and lists.
void font_atlases_load();
// The font's metrics, its atlas as a texture and its display lists.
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

// Texts drawn between these two calls are collected and drawn at the end,
// each glyph over a halo (font_halo.h) that lets it read over anything
// behind it: first every halo, then every text, so that no halo covers a
// glyph drawn before it; the glyphs' strokes are fuller than without halos
// (font_halo.h). The projection must not change in between; the modelview
// matrix and the colour may, text by text.
void font_halo_begin();
void font_halo_end();

// One corner of a glyph's quad: its place and its atlas coordinate.
struct font_corner {
    float x, y, s, t;
};

// A text as it was drawn, for tools that measure the frame: its colour, and
// its glyphs' quads (four corners each: top left, top right, bottom right,
// bottom left) and the pen's start in window pixels, origin at the window's
// top left, y down.
struct font_drawn_text {
    const font_render_info *font;
    const char *text;
    float color[4];
    float pen_x, pen_y;
    const font_corner *corners;
    int quads;
};
using font_draw_observer = void (*)(const font_drawn_text &drawn);

// Installs the observer every drawn text is reported to; nullptr removes it.
// The game installs none, so drawing a text costs it one test of a pointer.
void font_draw_observe(font_draw_observer observer);
