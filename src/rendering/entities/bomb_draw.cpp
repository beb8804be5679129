// Bombs drawn as unrotated half-unit squares in one batch.
#include "rendering/entities/bomb_draw.h"

#include "rendering/gfx/gl_util.h"
#include "simulation/entities/bomb.h"

#include <GL/gl.h>

namespace {

// Draws the active bombs with one bind and one glBegin/glEnd pair, which works because they share
// one picture. bombs_load has to fill the handle before the first bombs_draw.
constexpr float HALF_SIZE = 0.25f;

int bomb_texture = 0;

} // namespace

void bombs_load() {
    bomb_texture = texture_load_png("bomb.png");
}

void bombs_draw() {
    glPushAttrib(GL_ALL_ATTRIB_BITS);
    glDisable(GL_LIGHTING);
    glDisable(GL_CULL_FACE);
    glDisable(GL_DEPTH_TEST);
    glShadeModel(GL_FLAT);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glEnable(GL_TEXTURE_2D);
    glBindTexture(GL_TEXTURE_2D, texture_gl_id(bomb_texture));
    glColor4f(1.f, 1.f, 1.f, 1.f);
    // The bind comes before this because OpenGL accepts none between glBegin and glEnd; with no
    // active bomb the batch is empty.
    glBegin(GL_QUADS);
    for (int i = 0; i < MAX_BOMBS; i++) {
        const bomb &b = *bomb_slot(i);
        if (!b.active)
            continue;
        const float x = b.pos.x;
        const float y = b.pos.y;
        // v falls as y rises, so v = 0 lies along the square's upper edge.
        glTexCoord2f(0.f, 1.f);
        glVertex2f(x - HALF_SIZE, y - HALF_SIZE);
        glTexCoord2f(1.f, 1.f);
        glVertex2f(x + HALF_SIZE, y - HALF_SIZE);
        glTexCoord2f(1.f, 0.f);
        glVertex2f(x + HALF_SIZE, y + HALF_SIZE);
        glTexCoord2f(0.f, 0.f);
        glVertex2f(x - HALF_SIZE, y + HALF_SIZE);
    }
    glEnd();
    glPopAttrib();
}
