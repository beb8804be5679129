// The in-game view: the camera transform, the backdrop's orientation and
// fade, the crosshair and the order in which the scene is drawn.
#include "rendering/game/in_game_draw.h"

#include "core/input.h"
#include "core/options.h"
#include "core/settings.h"
#include "rendering/game/hud.h"
#include "rendering/gfx/frame_parts.h"
#include "rendering/gfx/render_scale.h"
#include "rendering/gfx/gl_util.h"
#include "rendering/gfx/shader.h"
#include "simulation/entities/arena.h"
#include "simulation/entities/bomb.h"
#include "simulation/entities/foe.h"
#include "simulation/entities/laser.h"
#include "simulation/entities/missile.h"
#include "simulation/entities/powerup.h"
#include "simulation/entities/ship.h"
#include "simulation/fx/background.h"
#include "simulation/fx/explosion.h"
#include "simulation/fx/particle.h"
#include "simulation/fx/water.h"
#include "simulation/game/in_game.h"
#include "simulation/game/in_game_text.h"
#include "simulation/game/levels.h"
#include "rendering/fx/background_draw.h"
#include "rendering/fx/water_draw.h"
#include "rendering/entities/arena_draw.h"
#include "rendering/fx/explosion_draw.h"
#include "rendering/fx/particle_draw.h"
#include "rendering/entities/ship_draw.h"
#include "rendering/entities/missile_draw.h"
#include "rendering/entities/bomb_draw.h"
#include "rendering/entities/laser_draw.h"
#include "rendering/entities/foe_kinds_draw.h"
#include "rendering/entities/powerup_draw.h"
#include "rendering/game/in_game_text_draw.h"

#include <GL/gl.h>
#include <cmath>

namespace {

// Draws one frame of the game: game_draw and game_draw_replay both go through draw_scene and
// differ only in the crosshair. draw_scene pushes the modelview matrix, applies the camera, then
// paints from back to front: backdrop, crosshair, arena border, effects, entities, and last the
// texts and the HUD. What appears follows from inner_state.state and inner_state.tics, read
// separately by the backdrop, orientation, fade and arena functions, so a changed tic threshold in
// one has to be matched in the others.
constexpr int WAVE_TURN_START = 36; // tics of the wave transition when the backdrop starts to turn
// The turn's blend is (tics - 35) / 35, so it is 1/35 at tic 36 and reaches 1 at tic 70.
constexpr float WAVE_TURN_TICKS = 35.f;
constexpr float FLASH_TICKS = 20.f;
constexpr float CROSSHAIR_LINE = 15.f;

// Neither index is checked here, so callers must pass a valid level and wave.
const arena *wave_arena(int level_index, int wave_index) {
    return levels[level_index]->waves[wave_index]->arena;
}

void draw_backdrop() {
    glPushAttrib(GL_ALL_ATTRIB_BITS);
    const int state = inner_state.state;
    if (state == IS_WAVE_TRANSITION || state == IS_LEVEL_CLEARED_TALLY || state == IS_LEVEL_TRANSITION) {
        int level_index = gc.cur_level;
        // The level is swapped at tic 41, while backdrop_fade returns 0 (tics 20 to 60), so the
        // change itself is not seen.
        if (state == IS_LEVEL_TRANSITION && inner_state.tics >= 41)
            level_index = (gc.cur_level + 1) % 2;
        glPushMatrix();
        backdrop_orientation();
        background_draw(level_index, backdrop_fade(), 1);
        glPopMatrix();
    } else {
        glDisable(GL_BLEND);
        water_draw();
    }
    glDisable(GL_LIGHTING);
    glDisable(GL_LIGHT0);
    if (state == IS_GET_READY && inner_state.tics < FLASH_TICKS) {
        glEnable(GL_BLEND);
        glBlendFunc(GL_ONE, GL_ONE);
        // The outline is added to the picture, so its brightness is its fade: 1 at tic 0, 0.5 at
        // tic 10, and nothing left to add at tic 20.
        const float f = 1.f - inner_state.tics / FLASH_TICKS;
        glColor3f(f, f, f);
        arena_draw_outline(current_arena);
    }
    glPopAttrib();
}

// Draws two faint crossed lines and a spinning ring of four textured quads around the aim point;
// the pushed attributes keep its state changes from the rest of the scene.
void draw_crosshair() {
    glPushAttrib(GL_ALL_ATTRIB_BITS);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_LIGHTING);
    glDisable(GL_CULL_FACE);
    glShadeModel(GL_FLAT);
    glEnable(GL_BLEND);
    glBlendFunc(GL_ONE, GL_ONE);
    glDisable(GL_TEXTURE_2D);
    glColor3f(0.1f, 0.1f, 0.1f);
    glBegin(GL_LINES);
    glVertex2f(aim_x - CROSSHAIR_LINE, aim_y);
    glVertex2f(aim_x + CROSSHAIR_LINE, aim_y);
    glVertex2f(aim_x, aim_y - CROSSHAIR_LINE);
    glVertex2f(aim_x, aim_y + CROSSHAIR_LINE);
    glEnd();

    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    // The colour goes back to white because the 0.1 grey of the lines would otherwise carry over
    // to the textured quads.
    glColor3f(1.f, 1.f, 1.f);
    glEnable(GL_TEXTURE_2D);
    glBindTexture(GL_TEXTURE_2D, texture_gl_id(hud_crosshair_texture()));
    const float k = static_cast<float>(gc.tics);
    // The radius pulses between 0.15 and 0.25 with the game's tics, so the ring stands still when
    // they do.
    const float r = 0.2f + 0.05f * std::sin(0.2f * k);
    const float start = std::sin(0.1f * k) - std::cos(0.2f * k) - 0.3f;
    glBegin(GL_QUADS);
    for (int i = 0; i < 4; i++) {
        const float angle = start + i * static_cast<float>(M_PI) / 2.f;
        const vec2 d = {r * std::sin(angle), r * std::cos(angle)};
        // d points outwards and p is d turned a quarter and halved, which makes each quad a square
        // of side r reaching from r to 2r from the aim point; at angle 0, d is (0, r) and p is
        // (-r/2, 0).
        const vec2 p = {-d.y / 2.f, d.x / 2.f};
        glTexCoord2f(1.f, 0.f);
        glVertex2f(aim_x + d.x + p.x, aim_y + d.y + p.y);
        glTexCoord2f(1.f, 1.f);
        glVertex2f(aim_x + 2 * d.x + p.x, aim_y + 2 * d.y + p.y);
        glTexCoord2f(0.f, 1.f);
        glVertex2f(aim_x + 2 * d.x - p.x, aim_y + 2 * d.y - p.y);
        glTexCoord2f(0.f, 0.f);
        glVertex2f(aim_x + d.x - p.x, aim_y + d.y - p.y);
    }
    glEnd();
    glPopAttrib();
}

bool arena_shown() {
    switch (inner_state.state) {
    case IS_LEVEL_CLEARED_TALLY:
    case IS_LEVEL_TRANSITION:
        return false;
    case IS_WAVE_TRANSITION:
        // The current arena's border goes away for the last part of the wave transition, from
        // LAST_WAVE_TRANSITION_TICKS on.
        return inner_state.tics < LAST_WAVE_TRANSITION_TICKS;
    default:
        return true;
    }
}

} // namespace

void camera_transform() {
    // The translation comes before the light because OpenGL transforms a light's position by the
    // modelview matrix in force when it is set.
    glTranslatef(gc.cam_x, gc.cam_y, gc.cam_z);
    lights_setup();
}

void backdrop_orientation() {
    float tilt = current_arena->center.x;
    float turn = current_arena->center.y;
    const arena *other = nullptr;
    float b = 0.f;
    if (inner_state.state == IS_WAVE_TRANSITION && inner_state.tics >= WAVE_TURN_START) {
        b = (inner_state.tics - WAVE_TURN_TICKS) / WAVE_TURN_TICKS;
        // The modulo wraps the last wave to the first: with 5 waves, wave 4 blends towards wave 0.
        other = wave_arena(gc.cur_level, (gc.cur_wave + 1) % levels[gc.cur_level]->num_waves);
    } else if (inner_state.state == IS_LEVEL_TRANSITION) {
        b = inner_state.tics / static_cast<float>(LEVEL_TRANSITION_TICKS);
        other = wave_arena((gc.cur_level + 1) % 2, 0);
    }
    if (other) {
        tilt = (1.f - b) * tilt + b * other->center.x;
        turn = (1.f - b) * turn + b * other->center.y;
    }
    // OpenGL applies these to a vertex in reverse order, so the backdrop turns about the point
    // BACKDROP_CENTRE_DISTANCE in front of the origin and not about the origin itself.
    glTranslatef(0.f, 0.f, -BACKDROP_CENTRE_DISTANCE);
    glRotatef(-tilt, 1.f, 0.f, 0.f);
    glRotatef(-turn, 0.f, 1.f, 0.f);
    glTranslatef(0.f, 0.f, BACKDROP_CENTRE_DISTANCE);
}

float backdrop_fade() {
    const float t = static_cast<float>(inner_state.tics);
    switch (inner_state.state) {
    case IS_LEVEL_CLEARED_TALLY:
        return 1.f;
    case IS_LEVEL_TRANSITION:
        // Falls to 0 at tic 20, stays dark to tic 60, then rises to 1 at tic 80; tic 70 gives 0.5.
        if (t < 20.f)
            return 1.f - t / 20.f;
        if (t > 60.f)
            return (t - 60.f) / 20.f;
        return 0.f;
    case IS_WAVE_TRANSITION:
        return t < 36.f ? t / 35.f : 1.f;
    case IS_GET_READY:
        // Full until tic 40, then down to 0 at tic 80; draw_backdrop does not ask for the fade in
        // this state.
        return t >= 40.f ? 1.f - (t - 40.f) / 40.f : 1.f;
    default:
        return 0.f;
    }
}

namespace {

void draw_scene(bool with_crosshair) {
    glMatrixMode(GL_MODELVIEW);
    glPushMatrix();
    camera_transform();

    if (!options.general || options.general->background)
        draw_backdrop();

    // Drawn before the arena and the entities, and without a depth test, so whatever is drawn
    // later can cover it.
    if (with_crosshair && options.control_type == CONTROL_KEYBOARD_MOUSE && entities_active())
        draw_crosshair();

    if (arena_shown())
        arena_draw_border(current_arena, 1.f, current_arena->border_style);

    explosions_draw();
    particles_draw();

    if (entities_active()) {
        ship_draw();
        missiles_draw();
        bombs_draw();
        laser_draw();
        foes_draw();
        powerups_draw();
    }
    frame_part_done(FRAME_PART_ENTITIES);
    // The floating texts and the HUD stay sharp at any render scale.
    render_scale_scene_done();
    frame_part_done(FRAME_PART_SCALE_UP);

    // The camera matrix is still pushed here because texts_draw places its texts in world space;
    // popping it earlier would misplace them.
    texts_draw();
    hud_draw();
    frame_part_done(FRAME_PART_HUD);
    glPopMatrix();
}

} // namespace

void game_draw() {
    draw_scene(true);
}

void game_draw_replay() {
    draw_scene(false);
}
