// Bubbles rising through the backdrop: each rises at its own speed and steps
// through the frames of its wobble, and starts again low down once it leaves
// the sphere it lives in. Drawn by bubbles_draw.
#include "simulation/fx/bubbles.h"

#include "util/rand.h"

#include <array>

namespace {

constexpr float MIN_SPEED = 0.05f, SPEED_RANGE = 0.1f; // world units per tick

std::array<bubble, NUM_BUBBLES> bubbles;

} // namespace

void bubbles_init() {
    for (bubble &b : bubbles)
        bubble_respawn(&b);
}

void bubble_respawn(bubble *b) {
    const float r1 = rand_float();
    const float r2 = rand_float();
    const float r3 = rand_float();
    vec3 d = {r1 - 0.5f, -0.5f * r2, r3 - 0.5f};
    vec3_normalize(&d);
    b->pos = vec3_scale(d, BUBBLE_SPHERE_RADIUS);
    b->frame = 0;
    b->speed = MIN_SPEED + SPEED_RANGE * rand_float();
}

void bubbles_update() {
    for (bubble &b : bubbles) {
        b.pos.y += b.speed;
        b.frame = (b.frame + 1) % BUBBLE_FRAMES;
        if (vec3_length_squared(&b.pos) > BUBBLE_SPHERE_RADIUS * BUBBLE_SPHERE_RADIUS)
            bubble_respawn(&b);
    }
}

bubble *bubbles_slot(int index) {
    return &bubbles[index];
}
