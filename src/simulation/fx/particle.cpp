// The particle pool and its ticks: claiming slots, moving and ageing every
// particle, the colour ramps, the quads the draw pass sends, and the
// particle section of the state dump.
#include "simulation/fx/particle.h"

#include "simulation/entities/arena.h"
#include "simulation/game/in_game.h"
#include "util/dump_section.h"
#include "util/fatal.h"
#include "util/le.h"
#include "util/rand.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace {

constexpr int BITS_PER_WORD = 32;
// MAX_PARTICLES must stay a multiple of 32, or the last slots would have no bit; 4096 slots need
// 128 words.
constexpr int USE_WORDS = MAX_PARTICLES / BITS_PER_WORD;
constexpr uint32_t FULL_WORD = 0xFFFFFFFFu;

// The colour is scaled by the cosine term, while the power term is added equally to all three
// channels, which pushes the start of each ramp towards white.
struct ramp_row {
    float r, g, b, k1, k2;
    int exponent;
};

// Base colour, the weight of the cosine and of its power, and the power.
constexpr ramp_row RAMP_TABLE[NUM_PARTICLE_PALETTES] = {
    {0.2f, 1.0f, 1.0f, 0.9f, 0.5f, 4}, {1.0f, 0.1f, 0.1f, 0.9f, 0.5f, 4},
    {0.2f, 1.0f, 0.2f, 0.9f, 0.5f, 4}, {1.0f, 1.0f, 0.2f, 0.9f, 0.5f, 4},
    {1.0f, 0.6f, 0.2f, 0.9f, 0.5f, 4}, {1.0f, 1.0f, 0.6f, 0.9f, 0.5f, 4},
    {1.0f, 0.0f, 0.5f, 0.9f, 0.5f, 4},
};

particle pool[MAX_PARTICLES];
// One bit per slot, set while it is in use. This is the sole record of use: a freed particle keeps
// its old contents until particle_alloc zeroes them.
uint32_t use_bits[USE_WORDS];
float ramps[NUM_PARTICLE_PALETTES][PARTICLE_RAMP_SIZE][3];

// A full pool is a valid section, so the bound includes it.
constexpr const char *COUNT_PROBLEM = "count >= 0 && count <= MAX_PARTICLES";

// The palette picks a colour ramp when the particle is drawn.
const char *record_problem(const uint8_t *record) {
    if (le_read_u8(record) >= NUM_PARTICLE_PALETTES)
        return "p->palette < NUM_PARTICLE_PALETTES";
    return nullptr;
}

// The pointer must point into the pool, as the slot number is its distance from the first element.
int slot_of(const particle *p) {
    return static_cast<int>(p - pool);
}

void mark_used(int k) {
    use_bits[k / BITS_PER_WORD] |= 1u << (k % BITS_PER_WORD);
}
void mark_free(int k) {
    use_bits[k / BITS_PER_WORD] &= ~(1u << (k % BITS_PER_WORD));
}

// Calls fn(slot) for every used slot in slot order, skipping empty words.
template <typename Fn> void for_each_used(Fn fn) {
    for (int w = 0; w < USE_WORDS; w++) {
        // Works on a copy of the word, so fn may free the slot it is given, as tick_particle does,
        // without upsetting the walk.
        uint32_t bits = use_bits[w];
        while (bits) {
            const int bit = __builtin_ctz(bits);
            // Clears the lowest set bit, the one just found: binary 1100 becomes 1000. The loop
            // ends at zero, for which __builtin_ctz has no defined result.
            bits &= bits - 1;
            fn(w * BITS_PER_WORD + bit);
        }
    }
}

void tick_particle(int k) {
    particle &p = pool[k];
    // A particle with a lifetime of 0 or 1 goes on its first tick, before it has moved.
    if (++p.age >= p.lifetime) {
        mark_free(k);
        return;
    }
    GAME_ASSERT(particle_is_used(&p));
    vec2 next = vec2_add(p.pos, vec2_scale(p.dir, p.speed));
    vec2 n;
    // Only a particle heading into the wall bounces: one that starts beyond it
    // (sparks of a shot fired from against a wall) and heads back in keeps going
    // in, rather than being turned out of the arena.
    if (current_arena && arena_collide(&next, PARTICLE_WALL_RADIUS, &n) &&
        vec2_dot(p.dir, n) > 0.f) {
        // Mirrors the direction about the wall, given a unit normal: with n = (1, 0), a direction
        // of (0.6, 0.8) has a dot product of 0.6 and becomes (-0.6, 0.8).
        p.dir = vec2_sub(p.dir, vec2_scale(n, 2.f * vec2_dot(p.dir, n)));
        // It bounces and goes on at its own speed: a particle whose direction
        // has grown large (a spawn burst's) must not leap across the arena.
        next = vec2_add(p.pos, vec2_scale(p.dir, p.speed));
    }
    p.pos = next;
    // Acceleration and decay come after the move, so they first show in the next tick's step.
    p.dir = vec2_add(p.dir, p.accel);
    // A decay of 1 keeps speed and size constant. One left at the zero from particle_alloc stops
    // the particle and shrinks it to nothing after a single tick, so whoever claims a slot must
    // set it.
    p.speed *= p.decay;
    p.width *= p.decay;
    p.length *= p.decay;
}

particle_vertex corner(vec2 at, const uint8_t rgb[3], int16_t s, int16_t t) {
    return {at.x, at.y, rgb[0], rgb[1], rgb[2], 0, s, t};
}

} // namespace

void particle_ramps_build() {
    for (int row = 0; row < NUM_PARTICLE_PALETTES; row++) {
        const ramp_row &r = RAMP_TABLE[row];
        for (int i = 0; i < PARTICLE_RAMP_SIZE; i++) {
            // The angle runs from 0 to just short of a quarter turn, so the cosine falls from 1 to
            // nearly 0 and the colour fades out.
            const double t = i * 1.5707963267948966 / PARTICLE_RAMP_SIZE;
            const double c = std::cos(t);
            const double e = r.k1 * c;
            const double f = r.k2 * std::pow(c, r.exponent);
            // In row 0, entry 0 has red 0.2 * 0.9 + 0.5 = 0.68, and green would be 1.4 but is
            // capped at 1. At entry 128 they are about 0.25 and 0.76. Without the cap, the
            // conversion to a byte when drawing would overflow.
            ramps[row][i][0] = static_cast<float>(std::min(1.0, r.r * e + f));
            ramps[row][i][1] = static_cast<float>(std::min(1.0, r.g * e + f));
            ramps[row][i][2] = static_cast<float>(std::min(1.0, r.b * e + f));
        }
    }
}

void particles_clear() {
    // Clearing the bits is enough to free every slot; the particles themselves are left as they
    // are.
    std::memset(use_bits, 0, sizeof use_bits);
}

int particle_is_used(const particle *p) {
    const int k = slot_of(p);
    return (use_bits[k / BITS_PER_WORD] >> (k % BITS_PER_WORD)) & 1u;
}

particle *particle_alloc() {
    for (int w = 0; w < USE_WORDS; w++) {
        // Skipping full words also keeps the inverted word below from being zero, which
        // __builtin_ctz cannot take.
        if (use_bits[w] == FULL_WORD)
            continue;
        // The lowest zero bit becomes the lowest set bit once inverted: if word 2 ends in binary
        // 0111, the free bit is 3 and the slot is 2 * 32 + 3 = 67.
        const int k = w * BITS_PER_WORD + __builtin_ctz(~use_bits[w]);
        particle *p = &pool[k];
        GAME_ASSERT(!particle_is_used(p));
        mark_used(k);
        std::memset(p, 0, sizeof *p);
        return p;
    }
    return nullptr;
}

void particle_puffs(vec2 origin, int count, int palette, int lifetime, float size, float size_spread) {
    for (int i = 0; i < count; i++) {
        particle *p = particle_alloc();
        if (!p)
            break;
        // The random draws run in a fixed order: lifetime, size, x offset, y offset. Reordering
        // them would change the puffs that a given random sequence produces.
        p->lifetime = static_cast<int>(rand_int(lifetime)) + lifetime;
        p->palette = palette;
        p->width = p->length = size + size_spread * rand_float();
        const float ox = 0.2f * rand_float() - 0.1f;
        const float oy = 0.2f * rand_float() - 0.1f;
        p->pos = {origin.x + ox, origin.y + oy};
        p->dir = {1.f, 0.f};
        p->speed = 0.f;
        p->decay = 0.9f;
    }
}

void particles_update() {
    for_each_used(tick_particle);
}

// The output needs room for four vertices per used slot, up to 16384 when the pool is full.
int particles_build_vertices(particle_vertex *out) {
    int count = 0;
    for_each_used([&](int k) {
        const particle &p = pool[k];
        // Maps age onto the ramp: age 30 of 60 gives 30 * 256 / 60 = entry 128.
        int entry =
            p.lifetime > 0 ? p.age * PARTICLE_RAMP_SIZE / p.lifetime : PARTICLE_RAMP_SIZE - 1;
        // Restored ages are not checked against their lifetimes, so age 90 of 60 would give entry
        // 384; the clamp holds it at 255, the darkest.
        entry = std::clamp(entry, 0, PARTICLE_RAMP_SIZE - 1);
        const float *colour = ramps[p.palette][entry];
        const uint8_t rgb[3] = {static_cast<uint8_t>(colour[0] * 255.f),
                                static_cast<uint8_t>(colour[1] * 255.f),
                                static_cast<uint8_t>(colour[2] * 255.f)};
        vec2 d = p.dir;
        if (d.x == 0.f && d.y == 0.f)
            d = {1.f, 0.f}; // a particle at rest lies along +x
        // The direction may have any length, so it is scaled to one here; otherwise it would
        // stretch the quad along with width and length.
        const float length = vec2_length(&d);
        if (length != 0.f)
            d = vec2_scale(d, 1.f / length);
        const vec2 side = {-d.y, d.x};
        // The corners go round the quad from the front. At the origin, heading along +x with
        // length 2 and width 1, they are (1, 0.5), (-1, 0.5), (-1, -0.5) and (1, -0.5).
        const vec2 q1 = vec2_add(
            p.pos, vec2_add(vec2_scale(d, p.length / 2.f), vec2_scale(side, p.width / 2.f)));
        const vec2 q2 = vec2_sub(q1, vec2_scale(d, p.length));
        const vec2 q3 = vec2_sub(q2, vec2_scale(side, p.width));
        const vec2 q4 = vec2_sub(q1, vec2_scale(side, p.width));
        out[count++] = corner(q1, rgb, 0, 0);
        out[count++] = corner(q2, rgb, 0, 1);
        out[count++] = corner(q3, rgb, 1, 1);
        out[count++] = corner(q4, rgb, 1, 0);
    });
    return count;
}

void particles_dump(FILE *file) {
    le_write_i32(file, particles_in_use());
    for_each_used([file](int k) {
        const particle &p = pool[k];
        // A record holds just the fields that particles_build_vertices reads, in three bytes and
        // six floats, 27 bytes in all. Age and lifetime get one byte each, so only values up to
        // 255 come back unchanged.
        le_write_u8(file, static_cast<uint8_t>(p.palette));
        le_write_u8(file, static_cast<uint8_t>(p.age));
        le_write_u8(file, static_cast<uint8_t>(p.lifetime));
        le_write_f32(file, p.dir.x);
        le_write_f32(file, p.dir.y);
        le_write_f32(file, p.pos.x);
        le_write_f32(file, p.pos.y);
        le_write_f32(file, p.width);
        le_write_f32(file, p.length);
    });
}

int particles_restore(const uint8_t *buffer) {
    const int32_t count = le_read_i32(buffer);
    GAME_ASSERT(count >= 0 && count <= MAX_PARTICLES);
    // Frees everything first, so slots from the count upwards end up empty and the restored
    // particles fill the lowest slots without gaps.
    particles_clear();
    const uint8_t *record = buffer + 4;
    for (int k = 0; k < count; k++, record += PARTICLE_DUMP_RECORD_BYTES) {
        // The palette is checked before the slot is marked used, because drawing indexes the ramps
        // with it unchecked.
        if (const char *problem = record_problem(record))
            fatal_error("%s", problem);
        particle &p = pool[k];
        p.palette = le_read_u8(record);
        p.age = le_read_u8(record + 1);
        p.lifetime = le_read_u8(record + 2);
        p.dir = {le_read_f32(record + 3), le_read_f32(record + 7)};
        p.pos = {le_read_f32(record + 11), le_read_f32(record + 15)};
        p.width = le_read_f32(record + 19);
        p.length = le_read_f32(record + 23);
        mark_used(k);
    }
    return 4 + PARTICLE_DUMP_RECORD_BYTES * count;
}

const char *particles_dump_check(const uint8_t *bytes, size_t available, size_t *length) {
    return dump_section_check_counted(bytes, available, PARTICLE_DUMP_RECORD_BYTES, MAX_PARTICLES,
                                      COUNT_PROBLEM, record_problem, length);
}

int particles_in_use() {
    int count = 0;
    for (uint32_t word : use_bits)
        count += __builtin_popcount(word);
    return count;
}

particle *particle_slot(int k) {
    // The pointer stays tied to the slot, not to the particle: once that particle's life ends,
    // particle_alloc may hand the same slot to another.
    return (use_bits[k / BITS_PER_WORD] >> (k % BITS_PER_WORD)) & 1u ? &pool[k] : nullptr;
}
