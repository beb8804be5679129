// MT19937, bit for bit the reference generator.
#include "util/rand.h"

namespace {

constexpr int N = 624;
constexpr int M = 397;
// One more than N, the index of a used-up state, so that rand_u32 can tell a generator never
// seeded from one that just needs a twist.
constexpr int NEVER_SEEDED = N + 1;
constexpr uint32_t MAG01[2] = {0u, 0x9908B0DFu};
constexpr uint32_t DEFAULT_SEED = 5489u;

uint32_t state[N];
int next_index = NEVER_SEEDED;
uint32_t seeded_with = DEFAULT_SEED;
uint64_t twists = 0; // since the last seeding

void twist() {
    for (int k = 0; k < N; k++) {
        // Joins the top bit of one word to the low 31 bits of the next. The update is in place, so
        // later words build on renewed ones: k = 227 reads the new state[0].
        uint32_t y = (state[k] & 0x80000000u) | (state[(k + 1) % N] & 0x7FFFFFFFu);
        state[k] = state[(k + M) % N] ^ (y >> 1) ^ MAG01[y & 1u];
    }
    next_index = 0;
    twists++;
}

} // namespace

void rand_seed(uint32_t seed) {
    state[0] = seed;
    for (int i = 1; i < N; i++)
        state[i] = 1812433253u * (state[i - 1] ^ (state[i - 1] >> 30)) + static_cast<uint32_t>(i);
    // Marks the state as used up, so the first draw twists before it reads anything.
    next_index = N;
    seeded_with = seed;
    twists = 0;
}

uint32_t rand_u32() {
    if (next_index > N - 1) {
        if (next_index == NEVER_SEEDED)
            rand_seed(DEFAULT_SEED);
        twist();
    }
    uint32_t y = state[next_index++];
    // These steps scramble the output alone; the stored word stays as twist left it.
    y ^= y >> 11;
    y ^= (y << 7) & 0x9D2C5680u;
    y ^= (y << 15) & 0xEFC60000u;
    y ^= y >> 18;
    return y;
}

float rand_float() { return static_cast<float>(static_cast<double>(rand_u32()) / 4294967295.0); }

uint32_t rand_int(uint32_t n) { return rand_u32() % n; }

rand_position rand_tell() {
    if (next_index == NEVER_SEEDED)
        return {DEFAULT_SEED, 0};
    // Each twist makes N outputs; the first comes from the first twist.
    const uint64_t draws = twists == 0 ? 0 : (twists - 1) * N + static_cast<uint64_t>(next_index);
    return {seeded_with, draws};
}

void rand_seek(rand_position position) {
    rand_seed(position.seed);
    // Seeding alone gives position 0, and draws - 1 below would wrap around.
    if (position.draws == 0)
        return;
    // Rounds up to whole twists: 624 draws need one, 625 need two.
    const uint64_t needed = (position.draws - 1) / N + 1;
    while (twists < needed)
        twist();
    // For 625 draws this is 625 - 624 = 1. For exactly 624 it is 624, so the next draw twists,
    // just as after drawing them one by one.
    next_index = static_cast<int>(position.draws - (needed - 1) * N);
}
