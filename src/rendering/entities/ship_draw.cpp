// The ship's resources and drawing: the model flushing pink at each volley,
// the pulsing shield and the muzzle flash.
#include "rendering/entities/ship_draw.h"

#include "rendering/gfx/gl_util.h"
#include "rendering/gfx/mesh.h"
#include "simulation/entities/ship.h"
#include "simulation/game/in_game.h"

#include <GL/gl.h>
#include <algorithm>
#include <cmath>

namespace {

// Draws the living ship in two passes: the lit model first, then the unlit shield and muzzle flash
// blended over it. Both passes read the global ship, and its fire_delay, measured against
// volley_cadence, times the model's flush as well as the flash. ship_load must run once
// ship.settings is bound and before ship_draw.
mesh *ship_mesh = nullptr;
int shield_texture = 0;
int icon_texture = 0;
int shot_flash_texture = 0;
int power_shot_flash_texture = 0;

constexpr vec3 VOLLEY_COLOR = {1.f, 0.8f, 0.8f};

// The fire_delay that counts as a fresh volley; a shorter one with power shots makes flush and
// flash run faster.
float volley_cadence() { return powerup_is_active(POWERUP_POWER_SHOTS) ? 2.f : 3.f; }

void draw_model() {
    glPushAttrib(GL_ALL_ATTRIB_BITS);
    glShadeModel(GL_SMOOTH);
    glEnable(GL_CULL_FACE);
    glEnable(GL_LIGHTING);
    glEnable(GL_LIGHT0);
    glEnable(GL_DEPTH_TEST);
    glDisable(GL_TEXTURE_2D);
    glPushMatrix();
    glTranslatef(ship.pos.x, ship.pos.y, 0.f);
    glRotatef(ship.angle, 0.f, 0.f, 1.f);
    // OpenGL applies the last rotation first, so the model rolls about its own y axis before it is
    // turned to its heading.
    glRotatef(ship.roll, 0.f, 1.f, 0.f);
    // The clamp covers a fire_delay above the cadence: 3 against 2 gives -0.5, taken as 0.
    const float m = std::clamp(1.f - ship.fire_delay / volley_cadence(), 0.f, 1.f);
    // A factor of 1 shows the model's own colours. A fresh volley gives 0.6, so the flush is never
    // more than partial.
    mesh_draw(ship_mesh, &VOLLEY_COLOR, 0.4f * m + 0.6f);
    glPopMatrix();
    glPopAttrib();
}

void draw_sprites() {
    glPushAttrib(GL_ALL_ATTRIB_BITS);
    glDisable(GL_LIGHTING);
    glDisable(GL_CULL_FACE);
    glShadeModel(GL_FLAT);
    glEnable(GL_TEXTURE_2D);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glPushMatrix();
    glTranslatef(ship.pos.x, ship.pos.y, 0.f);
    glRotatef(ship.angle, 0.f, 0.f, 1.f);
    glColor3f(1.f, 1.f, 1.f);
    if (powerup_is_active(POWERUP_SHIELD)) {
        const sprite_settings *shield = ship.settings->shield_sprite;
        glBindTexture(GL_TEXTURE_2D, texture_gl_id(shield_texture));
        glBlendFunc(GL_ONE, GL_ONE);
        // The sine swings the brightness between 0.2 and 1, and the first term dims it over the
        // last 30 ticks: with 15 left the peak is 0.5.
        const float v = std::min(ship.powerup_ticks[POWERUP_SHIELD] / 30.f, 1.f) *
                        (0.6f + 0.4f * std::sin(0.1f * gc.tics));
        glColor3f(v, v, v);
        gl_draw_sprite(shield->width / 2.f, shield->height / 2.f);
    }
    // The muzzle position is in world coordinates, so the ship's translation and turn have to be
    // undone first.
    glPopMatrix();

    if (ship.fire_delay > 0) {
        // The flash grows as the delay runs down: with a cadence of 3 and a delay of 1, s is 0.8.
        const float s = (1.f - ship.fire_delay / volley_cadence()) * 1.2f;
        vec2 muzzle;
        ship_muzzle(&muzzle);
        glPushMatrix();
        glTranslatef(muzzle.x, muzzle.y, 0.f);
        const bool power = powerup_is_active(POWERUP_POWER_SHOTS);
        glBindTexture(GL_TEXTURE_2D, texture_gl_id(power ? power_shot_flash_texture : shot_flash_texture));
        // The shield may have left additive blending and a dimmed colour behind, so both are set
        // again.
        glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
        glColor3f(1.f, 1.f, 1.f);
        gl_draw_sprite(s, s);
        glPopMatrix();
    }
    glPopAttrib();
}

} // namespace

void ship_load() {
    const mesh_settings *model = ship.settings->mesh;
    ship_mesh = mesh_load_obj(model->source);
    mesh_transform(ship_mesh, model->transform);
    mesh_prepare(ship_mesh);
    shield_texture = texture_load_png(ship.settings->shield_sprite->source);
    icon_texture = texture_load_png("spaceship-white.png");
    shot_flash_texture = texture_load_png("shot-particle.png");
    power_shot_flash_texture = texture_load_png("power-shot-particle.png");
}

int ship_icon_texture() { return icon_texture; }

void ship_draw() {
    if (!ship.alive)
        return;
    draw_model();
    draw_sprites();
}
