// The sprites of shots and the ribbon trails of homing missiles.
#include "rendering/entities/missile_draw.h"

#include "core/settings.h"
#include "rendering/gfx/gl_util.h"
#include "simulation/entities/missile.h"

#include <GL/gl.h>

namespace {

// Draws every active missile in slot order: homing ones as a ribbon along their linked trail
// nodes, with no sprite of their own, and the others as one turned sprite. missiles_load fills the
// textures by kind from the settings table, so the table must be complete before it runs.
// missiles_draw sets the blending and texturing both helpers need.
int missile_textures[NUM_MISSILE_KINDS];

void draw_shot(const missile &m) {
    const sprite_settings *s = missile_settings_table[m.kind]->sprite;
    const float w = s->width / 2.f;
    const float h = s->height / 2.f;
    glPushMatrix();
    glTranslatef(m.pos.x, m.pos.y, 0.f);
    glRotatef(m.angle, 0.f, 0.f, 1.f);
    glBindTexture(GL_TEXTURE_2D, texture_gl_id(missile_textures[m.kind]));
    glColor4fv(s->color);
    gl_draw_sprite(w, h);
    glPopMatrix();
}

// A ribbon from the newest node to the oldest; a dying missile's ribbon
// starts further along the texture as it shortens.
void draw_trail(const missile &m) {
    // A strip needs two nodes to have any length.
    if (!m.trail || !m.trail->next)
        return;
    const sprite_settings *s = missile_settings_table[MISSILE_HOMING]->sprite;
    const float hw = s->width / 2.f;
    glBindTexture(GL_TEXTURE_2D, texture_gl_id(missile_textures[MISSILE_HOMING]));
    glColor4fv(s->color);
    // A fade of 4 starts the ribbon four segments' worth along the texture.
    float v = m.fade / static_cast<float>(HOMING_MISSILE_TRAIL_SEGS);
    // Kept outside the loop so that a node without a direction, and the last node, can reuse the
    // offset before it.
    vec2 o = {0.f, 0.f};
    const trail_node *i = m.trail;
    glBegin(GL_TRIANGLE_STRIP);
    for (; i->next; i = i->next) {
        const trail_node *j = i->next;
        // Aiming two nodes ahead where possible averages the two segments' directions and softens
        // the ribbon's corners.
        const vec2 towards = j->next ? j->next->pos : j->pos;
        const vec2 e = vec2_sub(towards, i->pos);
        const float length = vec2_length(&e);
        // The perpendicular of e scaled to half the width: e = (0, 2) with hw = 0.5 gives o =
        // (-0.5, 0).
        if (length != 0.f)
            o = {-e.y * hw / length, e.x * hw / length};
        glTexCoord2f(0.f, v);
        glVertex2f(i->pos.x - o.x, i->pos.y - o.y);
        glTexCoord2f(1.f, v);
        glVertex2f(i->pos.x + o.x, i->pos.y + o.y);
        v += 1.f / HOMING_MISSILE_TRAIL_SEGS;
    }
    // The loop stops at the node without a successor, so the ribbon's end is emitted here.
    glTexCoord2f(0.f, v);
    glVertex2f(i->pos.x - o.x, i->pos.y - o.y);
    glTexCoord2f(1.f, v);
    glVertex2f(i->pos.x + o.x, i->pos.y + o.y);
    glEnd();
}

} // namespace

void missiles_load() {
    for (int kind = 0; kind < NUM_MISSILE_KINDS; kind++)
        missile_textures[kind] = texture_load_png(missile_settings_table[kind]->sprite->source);
}

void missiles_draw() {
    glPushAttrib(GL_ALL_ATTRIB_BITS);
    glDisable(GL_LIGHTING);
    glDisable(GL_CULL_FACE);
    glDisable(GL_DEPTH_TEST);
    glShadeModel(GL_FLAT);
    glEnable(GL_TEXTURE_2D);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    for (int k = 0; k < MAX_MISSILES; k++) {
        const missile &m = *missile_slot(k);
        if (!m.active)
            continue;
        if (m.kind == MISSILE_HOMING)
            draw_trail(m);
        else
            draw_shot(m);
    }
    glPopAttrib();
}
