// The DNA tube's twist.
#include "simulation/fx/dna.h"

namespace {

constexpr float TWIST_PER_TICK = 0.025f; // radians

float phase = 0.f;

} // namespace

void dna_update() {
    phase += TWIST_PER_TICK;
}

float dna_phase() {
    return phase;
}
