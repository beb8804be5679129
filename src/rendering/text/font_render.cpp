// Font rendering: glyph display lists, drawing and measuring texts, and the
// three fonts of the game.
#include "rendering/text/font_render.h"

#include "util/fatal.h"
#include "rendering/gfx/gl_util.h"
#include "rendering/gfx/image.h"
#include "util/hash_table.h"

#include <GL/gl.h>
#include <cstdarg>
#include <cstdio>
#include <memory>

font_render_info *font_small, *font_medium, *font_big;

namespace {

constexpr int NUM_LISTS = MAX_GLYPH_CODE + 1;

struct font_row {
    const char *file;
    const char *name;
    font_render_info **font;
};

const font_row FONT_TABLE[] = {
    {"rirozid-small.fontdef", "rirozid-small", &font_small},
    {"rirozid-medium.fontdef", "rirozid-medium", &font_medium},
    {"rirozid-big.fontdef", "rirozid-big", &font_big},
};

// Separate buffers, so a caller may measure one text and then draw another.
char draw_buffer[FONT_MAX_TEXT_LENGTH + 1];
char measure_buffer[FONT_MAX_TEXT_LENGTH + 1];

// A font of the collection that none of the game's fonts took (another font
// of a file, or one shadowed by a later font of the same name) is freed.
void free_unless_taken(void *font) {
    for (const font_row &row : FONT_TABLE)
        if (*row.font && (*row.font)->font == font)
            return;
    fontdef_free_font(font);
}

struct collection_deleter {
    void operator()(hash_table *table) const { string_table_destroy(table, free_unless_taken); }
};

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

} // namespace

void fonts_load() {
    std::unique_ptr<hash_table, collection_deleter> fonts(string_table_new());
    for (const font_row &row : FONT_TABLE) {
        fontdef_parse_file(fonts.get(), row.file);
        font_info *fi = static_cast<font_info *>(string_table_lookup(fonts.get(), row.name));
        if (!fi)
            fatal_error("font %s found in fontdef file %s?", row.name, row.file);
        *row.font = font_render_create(fi);
    }
}

font_render_info *font_render_create(font_info *fi) {
    glDisable(GL_TEXTURE_2D);
    font_render_info *fri = new font_render_info();
    fri->font = fi;
    fri->size = fi->size;
    fri->image = image_make_from_png(fi->source);
    fri->texture = texture_register(fri->image);
    font_build_lists(fri);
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
    for (const font_row &row : FONT_TABLE)
        if (*row.font)
            font_build_lists(*row.font);
}

void fonts_release_lists() {
    for (const font_row &row : FONT_TABLE)
        if (*row.font)
            font_release_lists(*row.font);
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

int font_text_width(const font_render_info *fri, const char *format, ...) {
    va_list args;
    va_start(args, format);
    std::vsnprintf(measure_buffer, sizeof measure_buffer, format, args);
    va_end(args);

    int width = 0;
    for (const char *p = measure_buffer; *p; p++) {
        const unsigned char c = static_cast<unsigned char>(*p);
        const glyph_info *g = c <= MAX_GLYPH_CODE ? fri->glyph_by_code[c] : nullptr;
        width += g ? g->advance : fri->size;
    }
    return width;
}

int font_glyph_width(const font_render_info *fri, int code) {
    GAME_ASSERT(code >= 0 && code <= MAX_GLYPH_CODE && fri->glyph_by_code[code] != NULL);
    return fri->glyph_by_code[code]->width;
}
