// Floating texts drawn in the arena, shrinking and fading as they age.
#include "rendering/game/in_game_text_draw.h"

#include "rendering/text/font_render.h"
#include "simulation/game/in_game.h"
#include "simulation/game/in_game_text.h"

#include <GL/gl.h>

namespace {

// Draws each used text slot around its own world position, with one factor f falling from 1 to 0
// over the lifetime to drive both the fade and the size. Each text gets its own pushed matrix, so
// its scale and line steps do not reach the next one.
constexpr float CAMERA_REFERENCE_Z = -12.37f; // texts keep their screen size as the camera zooms
constexpr float LINE_SPACING = 20.f;

} // namespace

void texts_draw() {
    glMatrixMode(GL_MODELVIEW);
    for (const in_game_text &t : in_game_texts) {
        if (!t.used)
            continue;
        const float f = 1.f - static_cast<float>(t.age) / t.lifetime;
        glColor4f(t.color[0], t.color[1], t.color[2], t.color[3] * f);
        glPushMatrix();
        glTranslatef(t.x, t.y, 0.f);
        // Over its life a text shrinks to half its size: with scale 2 at the reference camera, s
        // goes from 0.08 to 0.04.
        const float s = (f * 0.01f + 0.01f) * t.scale * t.scale * (gc.cam_z / CAMERA_REFERENCE_Z);
        glScalef(s, s, s);
        glTranslatef(-t.max_width * 0.5f, t.num_lines * -10.f, 0.f);
        glScalef(1.f, -1.f, 1.f);
        for (int i = 0; i < t.num_lines; i++) {
            const int x = static_cast<int>((t.max_width - font_text_width(font_medium, "%s", t.lines[i])) * 0.5f);
            font_draw_text(font_medium, x, 0, 1.f, "%s", t.lines[i]);
            glTranslatef(0.f, LINE_SPACING, 0.f);
        }
        glPopMatrix();
    }
}
