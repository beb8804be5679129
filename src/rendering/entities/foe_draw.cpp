// The foes' resources and the drawing the kinds share: the eight meshes, the
// trail and flash textures, and the model drawn at a foe's place and turn.
#include "rendering/entities/foe_draw.h"

#include "core/settings.h"
#include "rendering/gfx/gl_util.h"
#include "rendering/gfx/mesh.h"
#include "simulation/entities/foe.h"
#include "util/fatal.h"

#include <GL/gl.h>

namespace {

constexpr vec3 APPEARING_COLOR = {0.f, 1.f, 1.f};

mesh *foe_meshes[NUM_FOE_KINDS];
int bomb_flash_texture = 0;

// The foe's place and turn; a zero axis (all three draws at 0.5) turns nothing.
void place(const foe_common &c) {
    glTranslatef(c.pos.x, c.pos.y, 0.f);
    if (c.axis[0] != 0.f || c.axis[1] != 0.f || c.axis[2] != 0.f)
        glRotatef(c.angle, c.axis[0], c.axis[1], c.axis[2]);
}

} // namespace

void foes_load() {
    for (int kind = 0; kind < NUM_FOE_KINDS; kind++) {
        const mesh_settings *model = foe_mesh_table[kind];
        foe_meshes[kind] = mesh_load_obj(model->source);
        mesh_transform(foe_meshes[kind], model->transform);
        mesh_prepare(foe_meshes[kind]);
    }
    const int duck_trail = texture_load_png("duck-trail.png");
    const int ninja_trail = texture_load_png("ninja-trail.png");
    foes_set_trail_textures(duck_trail, ninja_trail);
    bomb_flash_texture = texture_load_png("bomb-flash.png");
}

void foes_free() {
    for (mesh *&m : foe_meshes) {
        mesh_free(m);
        m = nullptr;
    }
}

void foe_draw_model(const foe *f, const vec3 *mix_color, float mix_factor) {
    glPushMatrix();
    place(f->common);
    mesh_draw(foe_meshes[f->common.type], mix_color, mix_factor);
    glPopMatrix();
}

void foe_draw_appearing(foe *f) {
    if (f->common.age < APPEARING_TICKS) {
        foe_draw_model(f, &APPEARING_COLOR, f->common.age / static_cast<float>(APPEARING_TICKS));
        return;
    }
    glPushMatrix();
    place(f->common);
    mesh_draw_plain(foe_meshes[f->common.type]);
    glPopMatrix();
}

const mesh *foe_mesh(int type) {
    return foe_meshes[type];
}

int foe_bomb_flash_texture() {
    return bomb_flash_texture;
}
