// Explosion sprites: flat animated bursts, flares and rings on the arena
// plane. Each plays a 16-frame strip over its lifetime while it spins and
// grows (or, for flares, shrinks). A fixed pool; fire and forget.
#pragma once

#include "util/vec.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>

constexpr int MAX_EXPLOSIONS = 128;
constexpr int NUM_EXPLOSION_KINDS = 5;
constexpr int EXPLOSION_FRAMES = 16; // frames in every kind's strip
constexpr int EXPLOSION_DUMP_RECORD_BYTES = 32;

enum explosion_kind : int32_t {
    EXPLOSION_FIRE = 0,
    EXPLOSION_FLARE = 1,
    EXPLOSION_RING = 2, // additive
    EXPLOSION_BLUE_FIRE = 3,
    EXPLOSION_BLUE_RING = 4, // additive
};

// Eight 32-bit fields in this order, as the state dump writes them.
struct explosion {
    int32_t active;
    float size;  // half the side of the square sprite, world units
    float angle; // degrees about z
    vec2 pos;
    int32_t lifetime; // ticks
    int32_t age;      // ticks lived
    int32_t type;     // explosion_kind
};

// No explosion left (the balance tool starts every attempt this way).
void explosions_reset();
// Starts an explosion in the first free slot (one random draw, for its angle);
// nothing happens when all slots are busy.
void explosion_add(const vec2 *pos, float size, int type, int lifetime);
// One tick: every explosion ages, grows and turns; those at the end of their life go.
void explosions_update();
// The explosion section of the state dump.
void explosions_dump(FILE *file);
// Reads a dump section into slots 0, 1, ...; returns the bytes consumed.
int explosions_restore(const uint8_t *buffer);
// Checks a dump section of at most available bytes without restoring it:
// null and its length, or why it cannot be restored.
const char *explosions_dump_check(const uint8_t *bytes, size_t available, size_t *length);

// The strip frame an explosion shows now: 0 .. EXPLOSION_FRAMES - 1.
int explosion_frame(const explosion *e);
// The slots in the order they are drawn: kind by kind, slot order within a
// kind. Returns the count.
int explosion_draw_order(int *slots);

// For tests, tools, the benchmark and the drawing between ticks.
explosion *explosion_slot(int i);
int explosions_active();
