// Font rendering: the atlases of the game's fonts, one display list per
// glyph, and drawing texts.
#include "rendering/text/font_render.h"

#include "rendering/gfx/gl_util.h"
#include "rendering/text/font_halo.h"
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

// The quad's corners in drawing order: top left, top right, bottom right,
// bottom left. A transposed glyph's columns run down its rectangle.
void glyph_corners(const glyph_info *g, float su, float sv, font_corner corners[4]) {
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
    if (!g->rotated) {
        corners[0] = {left, top, s_left, t_top};
        corners[1] = {right, top, s_right, t_top};
        corners[2] = {right, bottom, s_right, t_bottom};
        corners[3] = {left, bottom, s_left, t_bottom};
    } else {
        corners[0] = {left, top, s_left, t_top};
        corners[1] = {right, top, s_left, t_bottom};
        corners[2] = {right, bottom, s_right, t_bottom};
        corners[3] = {left, bottom, s_right, t_top};
    }
}

float texel_width(const font_render_info *fri) {
    return 1.f / static_cast<float>(texture_width(fri->texture));
}
float texel_height(const font_render_info *fri) {
    return 1.f / static_cast<float>(texture_height(fri->texture));
}

void compile_glyph(const font_render_info *fri, const glyph_info *g, float su, float sv) {
    font_corner corners[4];
    glyph_corners(g, su, sv, corners);
    glNewList(fri->display_list_base + g->code, GL_COMPILE);
    glBindTexture(GL_TEXTURE_2D, texture_gl_id(fri->texture));
    glBegin(GL_QUADS);
    for (const font_corner &c : corners) {
        glTexCoord2f(c.s, c.t);
        glVertex2f(c.x, c.y);
    }
    glEnd();
    glTranslatef(static_cast<float>(g->advance), 0.f, 0.f);
    glEndList();
}

// A text's quads, placed and scaled, for one draw.
font_corner text_corners[4 * FONT_MAX_TEXT_LENGTH];

font_draw_observer draw_observer = nullptr;

// The glyph of each quad of the text being drawn.
const glyph_info *text_glyphs[FONT_MAX_TEXT_LENGTH];

// Texts collected between font_halo_begin and font_halo_end: every glyph's
// quad and its halo's, placed where the modelview matrix of their time put
// them, with their colours. Drawn all at once, halos first, so no halo covers
// a glyph of a text collected before it.
struct batch_vertex {
    float x, y, s, t, color[4];
};
constexpr int BATCH_QUADS = 512; // a fuller batch is drawn and starts again
batch_vertex batch_text[4 * BATCH_QUADS], batch_halos[4 * BATCH_QUADS];
int batch_quads = 0;
const font_render_info *batch_font = nullptr;
bool collecting = false;

// The state every text is drawn in.
void set_text_state() {
    glEnable(GL_TEXTURE_2D);
    glDisable(GL_LIGHTING);
    glShadeModel(GL_FLAT);
    glDisable(GL_CULL_FACE);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
}

void draw_vertices(const batch_vertex *v, int texture) {
    glBindTexture(GL_TEXTURE_2D, texture_gl_id(texture));
    glVertexPointer(2, GL_FLOAT, sizeof(batch_vertex), &v[0].x);
    glTexCoordPointer(2, GL_FLOAT, sizeof(batch_vertex), &v[0].s);
    glColorPointer(4, GL_FLOAT, sizeof(batch_vertex), v[0].color);
    glDrawArrays(GL_QUADS, 0, 4 * batch_quads);
}

void flush_batch() {
    if (batch_quads == 0)
        return;
    glPushAttrib(GL_ENABLE_BIT | GL_LIGHTING_BIT | GL_COLOR_BUFFER_BIT | GL_TEXTURE_BIT |
                 GL_CURRENT_BIT | GL_TRANSFORM_BIT);
    glPushClientAttrib(GL_CLIENT_VERTEX_ARRAY_BIT);
    set_text_state();
    glMatrixMode(GL_MODELVIEW);
    glPushMatrix();
    glLoadIdentity();
    glDisableClientState(GL_NORMAL_ARRAY);
    glEnableClientState(GL_VERTEX_ARRAY);
    glEnableClientState(GL_TEXTURE_COORD_ARRAY);
    glEnableClientState(GL_COLOR_ARRAY);
    const font_halo_atlas *halos = font_halo_atlas_of(batch_font);
    // The halos' empty corners neither blend nor write.
    glEnable(GL_ALPHA_TEST);
    glAlphaFunc(GL_GREATER, 0.f);
    draw_vertices(batch_halos, halos->texture);
    draw_vertices(batch_text, halos->glyph_texture);
    glPopMatrix();
    glPopClientAttrib();
    glPopAttrib();
    batch_quads = 0;
}

// Adds the text's quads (in text_corners and text_glyphs), drawn at scale,
// and their halos to the batch.
void collect(const font_render_info *fri, int quads, float scale) {
    const font_halo_atlas *halos = font_halo_atlas_of(fri);
    if (fri != batch_font || batch_quads + quads > BATCH_QUADS)
        flush_batch();
    batch_font = fri;
    float m[16], color[4], halo_color[4];
    glGetFloatv(GL_MODELVIEW_MATRIX, m);
    glGetFloatv(GL_CURRENT_COLOR, color);
    font_halo_color(color, halo_color);
    auto place = [&m](batch_vertex &v, float x, float y, float s, float t, const float *rgba) {
        v = {m[0] * x + m[4] * y + m[12],
             m[1] * x + m[5] * y + m[13],
             s,
             t,
             {rgba[0], rgba[1], rgba[2], rgba[3]}};
    };
    const float reach = FONT_HALO_REACH * scale;
    for (int q = 0; q < quads; q++) {
        const font_corner *k = &text_corners[4 * q];
        batch_vertex *text = &batch_text[4 * batch_quads];
        for (int i = 0; i < 4; i++)
            place(text[i], k[i].x, k[i].y, k[i].s, k[i].t, color);
        // The halo's rectangle: the glyph's, grown by the reach on every side.
        const float left = k[0].x - reach, top = k[0].y - reach;
        const float right = k[2].x + reach, bottom = k[2].y + reach;
        const font_halo_cell &cell = halos->cells[text_glyphs[q]->code];
        batch_vertex *halo = &batch_halos[4 * batch_quads];
        place(halo[0], left, top, cell.s_left, cell.t_top, halo_color);
        place(halo[1], right, top, cell.s_right, cell.t_top, halo_color);
        place(halo[2], right, bottom, cell.s_right, cell.t_bottom, halo_color);
        place(halo[3], left, bottom, cell.s_left, cell.t_bottom, halo_color);
        batch_quads++;
    }
}

// A point of the current modelview space in window pixels, y down from the
// top (the viewport covers the window).
void to_window(const float modelview[16], const float projection[16], const int viewport[4],
               float x, float y, float *wx, float *wy) {
    float eye[4], clip[4];
    for (int r = 0; r < 4; r++)
        eye[r] = modelview[r] * x + modelview[4 + r] * y + modelview[12 + r];
    for (int r = 0; r < 4; r++)
        clip[r] = projection[r] * eye[0] + projection[4 + r] * eye[1] + projection[8 + r] * eye[2] +
                  projection[12 + r] * eye[3];
    *wx = viewport[0] + (clip[0] / clip[3] + 1.f) * 0.5f * viewport[2];
    *wy = (1.f - clip[1] / clip[3]) * 0.5f * viewport[3];
}

// Tells the observer where the text's quads landed in the window.
void report_drawn(const font_render_info *fri, int x, int y, int quads) {
    static font_corner window_corners[4 * FONT_MAX_TEXT_LENGTH];
    float modelview[16], projection[16];
    int viewport[4];
    glGetFloatv(GL_MODELVIEW_MATRIX, modelview);
    glGetFloatv(GL_PROJECTION_MATRIX, projection);
    glGetIntegerv(GL_VIEWPORT, viewport);
    font_drawn_text drawn{};
    drawn.font = fri;
    drawn.text = draw_buffer;
    glGetFloatv(GL_CURRENT_COLOR, drawn.color);
    to_window(modelview, projection, viewport, static_cast<float>(x), static_cast<float>(y),
              &drawn.pen_x, &drawn.pen_y);
    for (int i = 0; i < 4 * quads; i++) {
        font_corner &w = window_corners[i];
        to_window(modelview, projection, viewport, text_corners[i].x, text_corners[i].y, &w.x,
                  &w.y);
        w.s = text_corners[i].s;
        w.t = text_corners[i].t;
    }
    drawn.corners = window_corners;
    drawn.quads = quads;
    draw_observer(drawn);
}

// The atlas as a texture, and the glyphs' lists.
void load_atlas(font_render_info *fri) {
    glDisable(GL_TEXTURE_2D);
    fri->image = image_make_from_png(fri->font->source);
    fri->texture = texture_register(fri->image);
    font_build_lists(fri);
}

} // namespace

void font_draw_observe(font_draw_observer observer) {
    draw_observer = observer;
}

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
    const float su = texel_width(fri), sv = texel_height(fri);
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

    // The glyphs' quads from the pen at (x, y), scaled, as the lists would
    // place them; one draw for the text.
    const float su = texel_width(fri), sv = texel_height(fri);
    int quads = 0;
    float pen = 0.f;
    for (const char *p = draw_buffer; *p; p++) {
        const unsigned char c = static_cast<unsigned char>(*p);
        const glyph_info *g = c <= MAX_GLYPH_CODE ? fri->glyph_by_code[c] : nullptr;
        if (!g)
            continue;
        font_corner corners[4];
        glyph_corners(g, su, sv, corners);
        for (const font_corner &k : corners)
            text_corners[4 * quads + (&k - corners)] = {x + scale * (pen + k.x), y + scale * k.y,
                                                        k.s, k.t};
        text_glyphs[quads] = g;
        pen += static_cast<float>(g->advance);
        quads++;
    }
    if (quads == 0)
        return;
    if (draw_observer)
        report_drawn(fri, x, y, quads);
    if (collecting) {
        collect(fri, quads, scale);
        return;
    }

    glPushAttrib(GL_ENABLE_BIT | GL_LIGHTING_BIT | GL_COLOR_BUFFER_BIT | GL_TEXTURE_BIT);
    glPushClientAttrib(GL_CLIENT_VERTEX_ARRAY_BIT);
    set_text_state();
    glBindTexture(GL_TEXTURE_2D, texture_gl_id(fri->texture));
    glDisableClientState(GL_COLOR_ARRAY);
    glDisableClientState(GL_NORMAL_ARRAY);
    glEnableClientState(GL_VERTEX_ARRAY);
    glEnableClientState(GL_TEXTURE_COORD_ARRAY);
    glVertexPointer(2, GL_FLOAT, sizeof(font_corner), &text_corners[0].x);
    glTexCoordPointer(2, GL_FLOAT, sizeof(font_corner), &text_corners[0].s);
    glDrawArrays(GL_QUADS, 0, 4 * quads);
    glPopClientAttrib();
    glPopAttrib();
}

void font_halo_begin() {
    GAME_ASSERT(!collecting);
    collecting = true;
}

void font_halo_end() {
    GAME_ASSERT(collecting);
    flush_batch();
    collecting = false;
}
