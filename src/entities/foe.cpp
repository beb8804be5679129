// Foes. The pool is in place; spawning, movement and the eight behaviours
// land with the foes themselves, so for now no foe ever appears.
#include "entities/foe.h"

#include "entities/settings.h"
#include "util/rand.h"

namespace {

foe foes[MAX_FOES];

} // namespace

void foes_load() { settings_check_foes(); }

void foes_free() {}

void foes_reset() {
    for (foe &f : foes)
        f.common.active = 0;
}

void foes_release_events() {}

void foes_update() {}

void foes_draw() {}

int foes_hit_test(const vec2 *) { return 0; }

foe *foe_random() {
    foe *chosen = nullptr;
    uint32_t seen = 0;
    for (foe &f : foes) {
        if (!f.common.active)
            continue;
        // The k-th active foe replaces the choice with probability 1 / k.
        if (rand_int(++seen) == 0)
            chosen = &f;
    }
    return chosen;
}

foe *foe_nearest(const vec2 *point) {
    foe *nearest = nullptr;
    float best = 0.f;
    for (foe &f : foes) {
        if (!f.common.active)
            continue;
        const vec2 d = vec2_sub(f.common.pos, *point);
        const float distance = vec2_length_squared(&d);
        if (!nearest || distance < best) {
            nearest = &f;
            best = distance;
        }
    }
    return nearest;
}
