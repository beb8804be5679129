// How the kinds look beyond their plain models: a hit jarhead glowing orange
// before it bursts, a bomber's flash as it drops a bomb, a brute flashing dark
// red from a hit, and the evolved ducks' and ninjas' trails.
#include "rendering/entities/foe_kinds_draw.h"

#include "rendering/gfx/gl_util.h"
#include "rendering/gfx/mesh.h"
#include "simulation/entities/foe.h"
#include "simulation/entities/foe_kinds.h"
#include "simulation/game/in_game.h"
#include "util/fatal.h"
#include "rendering/entities/foe_draw.h"

#include <GL/gl.h>
#include <algorithm>

namespace {

constexpr vec3 APPEARING_COLOR = {0.f, 1.f, 1.f};
constexpr vec3 BRUTE_APPEARING_COLOR = {0.8f, 1.f, 1.f};
constexpr vec3 BRUTE_HIT_COLOR = {0.4f, 0.f, 0.f};
constexpr vec3 BURNING_COLOR = {1.f, 0.8f, 0.4f};
constexpr int BOMB_FLASH_TICKS = 10; // after a bomb (and at the start)
constexpr float BOMB_FLASH_SIZE = 1.2f;
constexpr float TRAIL_HALF_WIDTH = 0.75f;
constexpr float TRAIL_LEAD = 3.f; // ticks of travel the trail reaches ahead
constexpr float TRAIL_V_START = 0.15f;
constexpr float TRAIL_V_SPAN = 0.85f;

float appearing_factor(const foe *f) {
    return f->common.age / static_cast<float>(APPEARING_TICKS);
}

vec2 trail_point(const hunter_words &h, int i) {
    return h.trail[(i % FOE_TRAIL_POINTS + FOE_TRAIL_POINTS) % FOE_TRAIL_POINTS];
}

// Emits the pair of strip vertices across the trail at p, for a trail
// running along e; a point whose direction is unknown (two points in the same
// place) is left out, which keeps the strip whole.
void trail_pair(vec2 p, vec2 e, float v) {
    const float length_squared = vec2_length_squared(&e);
    if (!(length_squared > 0.f))
        return;
    const vec2 o = vec2_scale({-e.y, e.x}, TRAIL_HALF_WIDTH / std::sqrt(length_squared));
    glTexCoord2f(0.f, v);
    glVertex2f(p.x - o.x, p.y - o.y);
    glTexCoord2f(1.f, v);
    glVertex2f(p.x + o.x, p.y + o.y);
}

void draw_trail(const foe *f) {
    const hunter_words &h = f->kind.hunter;
    if (h.trail_count <= 1)
        return;
    const vec2 *from = &h.trail[h.trail_head];
    GAME_ASSERT(from->x == f->common.pos.x);
    GAME_ASSERT(from->y == f->common.pos.y);

    glPushAttrib(GL_ALL_ATTRIB_BITS);
    glDisable(GL_LIGHTING);
    glShadeModel(GL_FLAT);
    glDisable(GL_CULL_FACE);
    glEnable(GL_TEXTURE_2D);
    glBindTexture(GL_TEXTURE_2D, texture_gl_id(h.trail_texture));
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glDisable(GL_DEPTH_TEST);
    const float b = foe_kinds_trail_brightness(f);
    glColor4f(b, b, b, b);

    glBegin(GL_TRIANGLE_STRIP);
    int i = h.trail_head;
    const vec2 front = vec2_add(*from, vec2_scale(f->common.vel, TRAIL_LEAD));
    trail_pair(front, vec2_sub(trail_point(h, i - 1), *from), 0.f);
    float v = TRAIL_V_START;
    for (int k = 0; k <= h.trail_count - 2; k++) {
        const int j = i - 1;
        vec2 e = vec2_sub(trail_point(h, j), trail_point(h, i));
        if (k < h.trail_count - 2)
            e = vec2_add(e, vec2_sub(trail_point(h, j - 1), trail_point(h, j)));
        trail_pair(trail_point(h, i), e, v);
        v += TRAIL_V_SPAN / h.trail_count;
        i = j;
    }
    glEnd();
    glPopAttrib();
}

} // namespace

void foe_kinds_draw_jarhead(foe *f) {
    const jarhead_words &j = f->kind.jarhead;
    if (j.hit_state == JARHEAD_CHASING) {
        foe_draw_appearing(f);
        return;
    }
    // Glowing orange as the burst comes nearer.
    const float burn = std::clamp(j.countdown / static_cast<float>(JARHEAD_BURST_TICKS), 0.f, 1.f);
    foe_draw_model(f, &BURNING_COLOR, burn);
}

void foe_kinds_draw_bomber(foe *f) {
    const jarhead_words &j = f->kind.jarhead;
    if (j.hit_state != JARHEAD_CHASING || j.bomb_ticks >= BOMB_FLASH_TICKS) {
        foe_kinds_draw_jarhead(f);
        return;
    }
    const float x = j.bomb_ticks / static_cast<float>(BOMB_FLASH_TICKS);
    foe_draw_model(f, &BURNING_COLOR, x);
    glPushAttrib(GL_ALL_ATTRIB_BITS);
    glDisable(GL_LIGHTING);
    glShadeModel(GL_FLAT);
    glDisable(GL_DEPTH_TEST);
    glEnable(GL_BLEND);
    glBlendFunc(GL_ONE, GL_ONE);
    glEnable(GL_TEXTURE_2D);
    glBindTexture(GL_TEXTURE_2D, texture_gl_id(foe_bomb_flash_texture()));
    glColor4f(1.f, 1.f, 1.f, x);
    glPushMatrix();
    glTranslatef(f->common.pos.x, f->common.pos.y, 0.f);
    const float h = BOMB_FLASH_SIZE * (1.f - x);
    gl_draw_sprite(h, h);
    glPopMatrix();
    glPopAttrib();
}

void foe_kinds_draw_brute(foe *f) {
    if (f->common.age < APPEARING_TICKS) {
        foe_draw_model(f, &BRUTE_APPEARING_COLOR, appearing_factor(f));
        return;
    }
    // Dark red at a hit, back to its own colours over the next ten ticks.
    float factor = 1.f;
    if (foe_kinds_brute_recently_hit(f))
        factor = (gc.tics - f->kind.brute.last_hit_tick) / static_cast<float>(BRUTE_FLASH_TICKS);
    foe_draw_model(f, &BRUTE_HIT_COLOR, factor);
}

void foe_kinds_draw_evolved_duck(foe *f) {
    draw_trail(f);
    const foe_common &c = f->common;
    glPushMatrix();
    glTranslatef(c.pos.x, c.pos.y, 0.f);
    glRotatef(c.angle, 0.f, 0.f, 1.f);
    glRotatef(c.angle, 0.f, 1.f, 0.f);
    if (c.age < APPEARING_TICKS)
        mesh_draw(foe_mesh(c.type), &APPEARING_COLOR, appearing_factor(f));
    else
        mesh_draw_plain(foe_mesh(c.type));
    glPopMatrix();
}

void foe_kinds_draw_ninja(foe *f) {
    if (f->kind.hunter.mode == NINJA_HUNTING)
        foe_kinds_draw_evolved_duck(f);
    else
        foe_draw_appearing(f); // spinning about z
}

namespace {

void draw_as_its_kind(foe *f) {
    using draw_fn = void (*)(foe *);
    // By kind: sitting duck, jarhead, brute, evolved duck, ninja, fast duck,
    // fast jarhead, bomber.
    static const draw_fn KIND_DRAWS[NUM_FOE_KINDS] = {
        foe_draw_appearing,   foe_kinds_draw_jarhead, foe_kinds_draw_brute,
        foe_kinds_draw_evolved_duck, foe_kinds_draw_ninja, foe_draw_appearing,
        foe_kinds_draw_jarhead, foe_kinds_draw_bomber};
    KIND_DRAWS[f->common.type](f);
}

} // namespace

void foes_draw() {
    glPushAttrib(GL_ALL_ATTRIB_BITS);
    glShadeModel(GL_SMOOTH);
    glEnable(GL_CULL_FACE);
    glEnable(GL_LIGHTING);
    glEnable(GL_LIGHT0);
    glEnable(GL_DEPTH_TEST);
    glDisable(GL_TEXTURE_2D);
    for (int i = 0; i < MAX_FOES; i++) {
        foe *f = foe_slot(i);
        if (f->common.active)
            draw_as_its_kind(f);
    }
    glPopAttrib();
}
