// The arena's look: the four border textures, the glowing border strip, the
// outline flash and the filled polygon used as a mask.
#include "rendering/entities/arena_draw.h"

#include "rendering/gfx/gl_util.h"
#include "simulation/entities/arena.h"
#include "simulation/game/levels.h"

#include <GL/gl.h>

namespace {

// Draws the arena's polygon as a textured border strip, a line loop or a filled fan, all from the
// same vertices. arena_load must run before arena_draw_border, which reads the texture handles it
// stores in the style table. The border sets its own GL state and restores it afterwards; the
// outline and the fill use whatever colour and state the caller has set.
struct border_style {
    const char *image;
    float half_width; // of the strip, relative to the vertex's distance from the origin
    int texture;
};

// The position in this table is the style number that arena_draw_border takes, unchecked.
border_style border_styles[NUM_BORDER_STYLES] = {
    {"arena-border-blue.png", 0.04f, 0},
    {"arena-border-red.png", 0.04f, 0},
    {"arena-border-1.png", 0.12f, 0},
    {"arena-border-0.png", 0.24f, 0},
};

} // namespace

void arena_load() {
    for (border_style &style : border_styles)
        style.texture = texture_load_png(style.image);
}

void arena_draw_border(const arena *a, float alpha, int style) {
    const border_style &s = border_styles[style];
    glPushAttrib(GL_ALL_ATTRIB_BITS);
    glShadeModel(GL_FLAT);
    glDisable(GL_LIGHTING);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glEnable(GL_TEXTURE_2D);
    glBindTexture(GL_TEXTURE_2D, texture_gl_id(s.texture));
    glDisable(GL_CULL_FACE);
    glColor4f(1.f, 1.f, 1.f, alpha);
    // Scaling about the origin makes the strip wider further out: at 0.04, a vertex 10 units away
    // gets a strip from 9.6 to 10.4.
    const float outer = 1.f + s.half_width;
    const float inner = 1.f - s.half_width;
    glBegin(GL_QUADS);
    for (int i = 0; i < a->num_verts; i++) {
        const vec2 v = a->verts[i];
        // The modulo joins the last vertex to the first and closes the strip.
        const vec2 w = a->verts[(i + 1) % a->num_verts];
        glTexCoord2f(0.f, 0.f);
        glVertex2f(outer * v.x, outer * v.y);
        glTexCoord2f(0.f, 1.f);
        glVertex2f(outer * w.x, outer * w.y);
        glTexCoord2f(1.f, 1.f);
        glVertex2f(inner * w.x, inner * w.y);
        glTexCoord2f(1.f, 0.f);
        glVertex2f(inner * v.x, inner * v.y);
    }
    glEnd();
    glPopAttrib();
}

void arena_draw_outline(const arena *a) {
    glBegin(GL_LINE_LOOP);
    for (int i = 0; i < a->num_verts; i++)
        glVertex2f(a->verts[i].x, a->verts[i].y);
    glEnd();
}

void arena_draw_fill(const arena *a) {
    // The fan starts at the first vertex, so it fills the shape exactly only if that vertex sees
    // the whole polygon, as in a convex one.
    glBegin(GL_TRIANGLE_FAN);
    for (int i = 0; i < a->num_verts; i++)
        glVertex2f(a->verts[i].x, a->verts[i].y);
    glEnd();
}
