// The DNA tube's twist.
#include "simulation/fx/dna.h"

namespace {

constexpr float TWIST_PER_TICK = 0.025f; // radians

float phase = 0.f;

} // namespace

void dna_update() {
    phase += TWIST_PER_TICK;
}

void dna_set_phase(float twist) {
    phase = twist;
}

float dna_phase() {
    return phase;
}
