// The laser's look: the pulsing body drawn segment by segment along the
// beam's path and a glowing sprite at each bounce within the body.
#include "rendering/entities/laser_draw.h"

#include "rendering/gfx/gl_util.h"
#include "simulation/entities/laser.h"
#include "simulation/game/in_game.h"

#include <GL/gl.h>
#include <algorithm>
#include <cmath>

namespace {

// Draws each active beam as a body of at most LASER_BODY_LENGTH, laid from the head back along the
// points the beam has passed. draw_beam keeps the length still to be drawn and hands it to
// draw_segment as a limit, with a bounce sprite at each corner the body reaches. Both helpers rely
// on the blending and colour draw_beam has set.
constexpr int FADE_TICKS = 5;

int segment_texture = 0;
int bounce_texture = 0;

// The first min(|b - a|, limit) of the segment from a towards b; returns |b - a|.
float draw_segment(vec2 a, vec2 b, float limit) {
    const float w = 0.4f + 0.04f * std::sin(0.5f * gc.tics); // half width
    const vec2 d = vec2_sub(b, a);
    const float length = vec2_length(&d);
    // Two points in one place give no direction, and w / length below would divide by zero.
    if (length == 0.f)
        return 0.f;
    const vec2 o = vec2_scale({d.y, -d.x}, w / length);
    // With 3 units left of a segment 5 long, c lies 0.6 of the way to b; the whole texture is
    // still stretched over that part.
    const vec2 c = vec2_add(a, vec2_scale(d, std::min(1.f, limit / length)));
    glBindTexture(GL_TEXTURE_2D, texture_gl_id(segment_texture));
    glBegin(GL_QUADS);
    glTexCoord2f(0.f, 0.f);
    glVertex2f(a.x + o.x, a.y + o.y);
    glTexCoord2f(0.f, 1.f);
    glVertex2f(c.x + o.x, c.y + o.y);
    glTexCoord2f(1.f, 1.f);
    glVertex2f(c.x - o.x, c.y - o.y);
    glTexCoord2f(1.f, 0.f);
    glVertex2f(a.x - o.x, a.y - o.y);
    glEnd();
    // The full length, not the drawn one, so that the caller can tell whether the body ended
    // inside this segment.
    return length;
}

void draw_bounce(vec2 q) {
    const float s = 0.6f + 0.2f * std::sin(0.5f * gc.tics);
    glBindTexture(GL_TEXTURE_2D, texture_gl_id(bounce_texture));
    glBegin(GL_QUADS);
    glTexCoord2f(0.f, 0.f);
    glVertex2f(q.x - s, q.y - s);
    glTexCoord2f(0.f, 1.f);
    glVertex2f(q.x + s, q.y - s);
    glTexCoord2f(1.f, 1.f);
    glVertex2f(q.x + s, q.y + s);
    glTexCoord2f(1.f, 0.f);
    glVertex2f(q.x - s, q.y + s);
    glEnd();
}

void draw_beam(const laser_beam &b) {
    glPushAttrib(GL_ALL_ATTRIB_BITS);
    glDisable(GL_LIGHTING);
    glDisable(GL_CULL_FACE);
    glDisable(GL_DEPTH_TEST);
    glShadeModel(GL_FLAT);
    glEnable(GL_TEXTURE_2D);
    glEnable(GL_BLEND);
    glBlendFunc(GL_ONE, GL_ONE);
    // Blending is additive, so scaling the colour is what fades the beam: a ttl of 2 gives 0.4.
    const float brightness = b.ttl >= FADE_TICKS ? 1.f : b.ttl / static_cast<float>(FADE_TICKS);
    glColor4f(brightness, brightness, brightness, brightness);
    float r =
        LASER_BODY_LENGTH - draw_segment(b.head, b.points[b.num_points - 1], LASER_BODY_LENGTH);
    if (r > 0.f) {
        // From the newest point to the oldest; points[0], where the path begins, gets no bounce
        // sprite.
        for (int k = b.num_points - 1; k >= 1; k--) {
            draw_bounce(b.points[k]);
            const float length = draw_segment(b.points[k], b.points[k - 1], r);
            // The body's tail lay within this segment, so older points stay undrawn.
            if (r < length)
                break;
            r -= length;
        }
    }
    glPopAttrib();
}

} // namespace

void laser_load() {
    segment_texture = texture_load_png("laser-segment.png");
    bounce_texture = texture_load_png("laser-bounce.png");
}

void laser_draw() {
    for (int i = 0; i < MAX_LASER_BEAMS; i++) {
        const laser_beam &b = *laser_slot(i);
        if (b.active)
            draw_beam(b);
    }
}
