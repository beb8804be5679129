// The game's one random generator: the reference MT19937 Mersenne Twister.
// Everything random in the game draws from it in a fixed order, so a run is
// reproducible tick for tick from its seed.
#pragma once

#include <cstdint>

// Reference MT19937 initialisation.
void rand_seed(uint32_t seed);
// The next 32-bit output; an unseeded generator seeds itself with 5489 first.
uint32_t rand_u32();
// A float in [0, 1]; both ends can occur.
float rand_float();
// rand_u32() mod n; n must be at least 1.
uint32_t rand_int(uint32_t n);

// Where the generator stands: the seed it was last given (5489 for one never
// seeded) and the outputs drawn since. Twelve bytes that a replay keeps in
// place of the generator's 2.5 KB of state.
struct rand_position {
    uint32_t seed;
    uint64_t draws;
};
rand_position rand_tell();
// Seeds with position.seed and draws position.draws outputs, a whole state
// of 624 at a time (a few microseconds each).
void rand_seek(rand_position position);
