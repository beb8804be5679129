// The explosions' strips and their drawing: one texture bind and one blend
// setting per kind, the additive rings after the bursts and flares.
#include "rendering/fx/explosion_draw.h"

#include "rendering/gfx/gl_util.h"
#include "simulation/fx/explosion.h"

#include <GL/gl.h>

namespace {

// Each live explosion becomes one textured quad, turned and scaled about its own position. The
// simulation supplies the slot indices already sorted, and the draw loop relies on that order to
// change texture and blending only where the type changes. The texture ids are filled once by
// explosions_init, which has to run before the first draw.
enum blending { BLEND_ALPHA, BLEND_ADDITIVE };

struct kind_look {
    const char *texture_file;
    blending blend;
};

// Indexed by an explosion's type, so the rows must keep the order of the kinds.
constexpr kind_look LOOKS[NUM_EXPLOSION_KINDS] = {
    {"explosion.png", BLEND_ALPHA},    {"flare.png", BLEND_ALPHA},
    {"ring.png", BLEND_ADDITIVE},      {"blue-explosion.png", BLEND_ALPHA},
    {"blue-ring.png", BLEND_ADDITIVE},
};

int textures[NUM_EXPLOSION_KINDS];

void set_blending(blending b) {
    if (b == BLEND_ALPHA)
        glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    else
        glBlendFunc(GL_ONE, GL_ONE);
}

void draw_one(const explosion &e) {
    glPushMatrix();
    glTranslatef(e.pos.x, e.pos.y, 0.f);
    glRotatef(e.angle, 0.f, 0.f, 1.f);
    // Frames lie side by side along u; with 8 of them, frame 3 would span 0.375 to 0.5. The cast
    // keeps the division from truncating to zero.
    const float u0 = static_cast<float>(explosion_frame(&e)) / EXPLOSION_FRAMES;
    const float u1 = u0 + 1.f / EXPLOSION_FRAMES;
    // Half the quad's side: the corners lie at plus and minus s.
    const float s = e.size;
    glColor3f(1.f, 1.f, 1.f);
    glBegin(GL_QUADS);
    glTexCoord2f(u0, 1.f);
    glVertex3f(-s, -s, 0.f);
    glTexCoord2f(u1, 1.f);
    glVertex3f(s, -s, 0.f);
    glTexCoord2f(u1, 0.f);
    glVertex3f(s, s, 0.f);
    glTexCoord2f(u0, 0.f);
    glVertex3f(-s, s, 0.f);
    glEnd();
    glPopMatrix();
}

} // namespace

void explosions_init() {
    for (int kind = 0; kind < NUM_EXPLOSION_KINDS; kind++)
        textures[kind] = texture_load_png(LOOKS[kind].texture_file);
}

void explosions_draw() {
    int order[MAX_EXPLOSIONS];
    const int count = explosion_draw_order(order);
    glPushAttrib(GL_ALL_ATTRIB_BITS);
    glDisable(GL_LIGHTING);
    glDisable(GL_CULL_FACE);
    glShadeModel(GL_FLAT);
    glEnable(GL_TEXTURE_2D);
    glEnable(GL_BLEND);
    // Matches no kind, so the first explosion sets both texture and blending.
    int bound_kind = -1;
    for (int k = 0; k < count; k++) {
        const explosion &e = *explosion_slot(order[k]);
        if (e.type != bound_kind) {
            bound_kind = e.type;
            glBindTexture(GL_TEXTURE_2D, texture_gl_id(textures[bound_kind]));
            set_blending(LOOKS[bound_kind].blend);
        }
        draw_one(e);
    }
    glPopAttrib();
}
