// Font rendering: the atlases of the game's fonts, one display list per
// glyph, and drawing texts.
#include "rendering/text/font_render.h"

#include "rendering/gfx/gl_util.h"
#include "rendering/gfx/image.h"
#include "util/fatal.h"

#include <GL/gl.h>
#include <cstdarg>
#include <cstdio>
#include <memory>

namespace {

constexpr int NUM_LISTS = MAX_GLYPH_CODE + 1;

// Apart from the measuring buffer, so a caller may measure one text and then draw another.
char draw_buffer[FONT_MAX_TEXT_LENGTH + 1];

font_render_info **const GAME_FONTS[] = {&font_small, &font_medium, &font_big};

void compile_glyph(const font_render_info *fri, const glyph_info *g, float su, float sv) {
    const float s_left = g->tex_x * su;
    const float t_top = g->tex_y * sv;
    float s_right, t_bottom;
    if (!g->rotated) {
        s_right = (g->tex_x + g->width) * su;
        t_bottom = (g->tex_y + g->height) * sv;
    } else {
        s_right = (g->tex_x + g->height) * su;
        t_bottom = (g->tex_y + g->width) * sv;
    }
    const float left = static_cast<float>(g->x_offset);
    const float right = static_cast<float>(g->x_offset + g->width);
    const float top = static_cast<float>(-g->y_offset);
    const float bottom = static_cast<float>(g->height - g->y_offset);

    glNewList(fri->display_list_base + g->code, GL_COMPILE);
    glBindTexture(GL_TEXTURE_2D, texture_gl_id(fri->texture));
    glBegin(GL_QUADS);
    if (!g->rotated) {
        glTexCoord2f(s_left, t_top);
        glVertex2f(left, top);
        glTexCoord2f(s_right, t_top);
        glVertex2f(right, top);
        glTexCoord2f(s_right, t_bottom);
        glVertex2f(right, bottom);
        glTexCoord2f(s_left, t_bottom);
        glVertex2f(left, bottom);
    } else {
        // The atlas holds the glyph transposed: its columns run down the rectangle.
        glTexCoord2f(s_left, t_top);
        glVertex2f(left, top);
        glTexCoord2f(s_left, t_bottom);
        glVertex2f(right, top);
        glTexCoord2f(s_right, t_bottom);
        glVertex2f(right, bottom);
        glTexCoord2f(s_right, t_top);
        glVertex2f(left, bottom);
    }
    glEnd();
    glTranslatef(static_cast<float>(g->advance), 0.f, 0.f);
    glEndList();
}

// The atlas as a texture, and the glyphs' lists.
void load_atlas(font_render_info *fri) {
    glDisable(GL_TEXTURE_2D);
    fri->image = image_make_from_png(fri->font->source);
    fri->texture = texture_register(fri->image);
    font_build_lists(fri);
}

} // namespace

void fonts_load() {
    font_metrics_load();
    font_atlases_load();
}

void font_atlases_load() {
    for (font_render_info **font : GAME_FONTS)
        load_atlas(*font);
}

font_render_info *font_render_create(font_info *fi) {
    font_render_info *fri = font_metrics_create(fi);
    load_atlas(fri);
    return fri;
}

void font_build_lists(font_render_info *fri) {
    GAME_ASSERT(fri->display_list_base == 0);
    // Every code is checked before any list exists, so a refusal leaves nothing behind.
    const font_info *font = fri->font;
    for (int i = 0; i < font->num_glyphs; i++) {
        const glyph_info *g = &font->glyphs[i];
        GAME_ASSERT(g->code >= 0 && g->code <= MAX_GLYPH_CODE);
    }
    const float su = 1.f / static_cast<float>(fri->image->width);
    const float sv = 1.f / static_cast<float>(fri->image->height);
    fri->display_list_base = glGenLists(NUM_LISTS);
    if (fri->display_list_base == 0)
        fatal_error("glGenLists failed");
    // A later glyph of the same code replaces the earlier one, in the table and in its list.
    for (int i = 0; i < font->num_glyphs; i++) {
        glyph_info *g = &font->glyphs[i];
        fri->glyph_by_code[g->code] = g;
        compile_glyph(fri, g, su, sv);
    }
}

void font_release_lists(font_render_info *fri) {
    GAME_ASSERT(fri->display_list_base != 0);
    glDeleteLists(fri->display_list_base, NUM_LISTS);
    fri->display_list_base = 0;
}

void fonts_rebuild_lists() {
    for (font_render_info **font : GAME_FONTS)
        if (*font)
            font_build_lists(*font);
}

void fonts_release_lists() {
    for (font_render_info **font : GAME_FONTS)
        if (*font)
            font_release_lists(*font);
}

void font_draw_text(const font_render_info *fri, int x, int y, float scale, const char *format,
                    ...) {
    va_list args;
    va_start(args, format);
    std::vsnprintf(draw_buffer, sizeof draw_buffer, format, args);
    va_end(args);

    glPushAttrib(GL_ALL_ATTRIB_BITS);
    glEnable(GL_TEXTURE_2D);
    glDisable(GL_LIGHTING);
    glShadeModel(GL_FLAT);
    glDisable(GL_CULL_FACE);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glBindTexture(GL_TEXTURE_2D, texture_gl_id(fri->texture));

    glMatrixMode(GL_MODELVIEW);
    glPushMatrix();
    glTranslatef(static_cast<float>(x), static_cast<float>(y), 0.f);
    glScalef(scale, scale, 0.f);
    for (const char *p = draw_buffer; *p; p++) {
        const unsigned char c = static_cast<unsigned char>(*p);
        if (c <= MAX_GLYPH_CODE)
            glCallList(fri->display_list_base + c);
    }
    glPopMatrix();
    glPopAttrib();
}
