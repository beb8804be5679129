// The backdrop's two turning angles, whose tick also turns the DNA tube and
// lifts the bubbles.
#include "simulation/fx/background.h"

#include "simulation/fx/bubbles.h"
#include "simulation/fx/dna.h"
#include "util/le.h"

namespace {

constexpr float SPHERE_TURN = -0.3f; // degrees per tick

float backdrop_angle = 0.f;
float sphere_angle = 0.f;

} // namespace

void background_reset() {
    backdrop_angle = 0.f;
}

void background_update() {
    backdrop_angle += BACKDROP_TURN;
    sphere_angle += SPHERE_TURN;
    dna_update();
    bubbles_update();
}

void background_dump(FILE *file) {
    le_write_f32(file, backdrop_angle);
    le_write_f32(file, sphere_angle);
}

int background_restore(const uint8_t *buffer) {
    backdrop_angle = le_read_f32(buffer);
    sphere_angle = le_read_f32(buffer + 4);
    return BACKGROUND_DUMP_BYTES;
}

void background_set_angles(float backdrop, float sphere) {
    backdrop_angle = backdrop;
    sphere_angle = sphere;
}

float background_backdrop_angle() {
    return backdrop_angle;
}
float background_sphere_angle() {
    return sphere_angle;
}
