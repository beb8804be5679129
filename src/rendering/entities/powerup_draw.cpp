// Power-ups drawn as upright sprites that fade over their last 100 ticks.
#include "rendering/entities/powerup_draw.h"

#include "core/settings.h"
#include "rendering/gfx/gl_util.h"
#include "simulation/entities/powerup.h"

#include <GL/gl.h>

namespace {

// Draws each active power-up as a sprite sized and coloured by its kind's settings. powerups_load
// must have filled the textures, which are indexed by kind, and powerups_draw sets the blending
// that lets draw_powerup fade a sprite through alpha alone.
int powerup_textures[NUM_POWERUP_KINDS];

void draw_powerup(const powerup &p) {
    const sprite_settings *s = powerup_settings_table[p.kind]->sprite;
    // Full strength until ttl drops below POWERUP_FADE_TICKS, then linear: halfway through those
    // ticks the fade is 0.5.
    const float fade =
        p.ttl >= POWERUP_FADE_TICKS ? 1.f : p.ttl / static_cast<float>(POWERUP_FADE_TICKS);
    const float w = s->width / 2.f;
    const float h = s->height / 2.f;
    glBindTexture(GL_TEXTURE_2D, texture_gl_id(powerup_textures[p.kind]));
    glPushMatrix();
    glTranslatef(p.pos.x, p.pos.y, 0.f);
    // The fade multiplies the settings' own alpha, so a sprite that is already translucent fades
    // from there.
    glColor4f(s->color[0], s->color[1], s->color[2], s->color[3] * fade);
    gl_draw_sprite(w, h);
    glPopMatrix();
}

} // namespace

void powerups_load() {
    for (int kind = 0; kind < NUM_POWERUP_KINDS; kind++)
        powerup_textures[kind] = texture_load_png(powerup_settings_table[kind]->sprite->source);
}

void powerups_draw() {
    // Saves the OpenGL state changed below but not the matrix, which draw_powerup pushes and pops
    // itself.
    glPushAttrib(GL_ALL_ATTRIB_BITS);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_LIGHTING);
    glDisable(GL_CULL_FACE);
    glShadeModel(GL_FLAT);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glEnable(GL_TEXTURE_2D);
    for (int i = 0; i < MAX_POWERUPS; i++) {
        const powerup &p = *powerup_slot(i);
        if (p.active)
            draw_powerup(p);
    }
    glPopAttrib();
}
