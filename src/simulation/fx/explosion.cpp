// Explosions, tick by tick: the pool, starting, ageing and the dump section.
// Textures and drawing are in explosion_draw.cpp.
#include "simulation/fx/explosion.h"

#include "util/dump_section.h"
#include "util/fatal.h"
#include "util/le.h"
#include "util/rand.h"

namespace {

constexpr float TURN_PER_TICK = 7.5f; // degrees
// Size factor per tick, by kind: bursts and rings grow, the flare shrinks.
constexpr float GROWTH[NUM_EXPLOSION_KINDS] = {1.08f, 0.9f, 1.1137f, 1.08f, 1.1137f};

// A slot is free when its active field is 0, and its other fields then hold leftovers that
// explosion_add overwrites.
explosion explosions[MAX_EXPLOSIONS];

// A full pool is a valid section (a few deaths at once fill it), so the
// bound includes it.
constexpr const char *COUNT_PROBLEM = "count >= 0 && count <= MAX_EXPLOSIONS";

// The offsets follow the order in which explosions_dump writes the eight fields, so a change to
// one side must be made to the other.
explosion read_record(const uint8_t *record) {
    explosion e;
    e.active = le_read_i32(record);
    e.size = le_read_f32(record + 4);
    e.angle = le_read_f32(record + 8);
    e.pos = {le_read_f32(record + 12), le_read_f32(record + 16)};
    e.lifetime = le_read_i32(record + 20);
    e.age = le_read_i32(record + 24);
    e.type = le_read_i32(record + 28);
    return e;
}

// A recorded kind outside the table, or no life, would break the drawing.
const char *record_problem(const uint8_t *record) {
    const explosion e = read_record(record);
    // The type also indexes GROWTH on every tick, so an out-of-range value would read past that
    // table as well.
    if (!(e.type >= 0 && e.type < NUM_EXPLOSION_KINDS))
        return "e.type >= 0 && e.type < NUM_EXPLOSION_KINDS";
    if (!(e.lifetime > 0))
        return "e.lifetime > 0";
    return nullptr;
}

} // namespace

void explosion_add(const vec2 *pos, float size, int type, int lifetime) {
    for (explosion &e : explosions) {
        if (e.active)
            continue;
        e.active = 1;
        e.pos = *pos;
        e.size = size;
        // The draw comes only after a free slot is found, so a request dropped by a full pool
        // leaves the random sequence where it was.
        e.angle = rand_float() * 360.f;
        e.age = 0;
        e.lifetime = lifetime;
        e.type = type;
        return;
    }
}

void explosions_reset() {
    for (explosion &e : explosions)
        e.active = 0;
}

void explosions_update() {
    for (explosion &e : explosions) {
        if (!e.active)
            continue;
        // Age rises before the test, so a lifetime of 20 gives 19 ticks of growth and removal on
        // the 20th. An explosion started by explosion_add thus keeps its age below its lifetime,
        // which keeps explosion_frame below EXPLOSION_FRAMES.
        if (++e.age < e.lifetime) {
            // The factor compounds: at 1.08, nine ticks roughly double the size, while 0.9 leaves
            // about 39 percent of it.
            e.size *= GROWTH[e.type];
            e.angle += TURN_PER_TICK;
        } else {
            e.active = 0;
        }
    }
}

int explosion_frame(const explosion *e) {
    // Multiplying before the integer division keeps the fraction: age 5 of 20 gives 80 / 20 =
    // frame 4, where dividing first would give 0. The lifetime must not be zero.
    return e->age * EXPLOSION_FRAMES / e->lifetime;
}

// The caller's array needs room for MAX_EXPLOSIONS entries, since every slot may be active.
int explosion_draw_order(int *slots) {
    int count = 0;
    for (int kind = 0; kind < NUM_EXPLOSION_KINDS; kind++)
        for (int i = 0; i < MAX_EXPLOSIONS; i++)
            if (explosions[i].active && explosions[i].type == kind)
                slots[count++] = i;
    return count;
}

void explosions_dump(FILE *file) {
    // The count goes first because the restore works out the section's length from it: three
    // explosions take 4 + 3 * 32 = 100 bytes.
    le_write_i32(file, explosions_active());
    for (const explosion &e : explosions) {
        if (!e.active)
            continue;
        le_write_i32(file, e.active);
        le_write_f32(file, e.size);
        le_write_f32(file, e.angle);
        le_write_f32(file, e.pos.x);
        le_write_f32(file, e.pos.y);
        le_write_i32(file, e.lifetime);
        le_write_i32(file, e.age);
        le_write_i32(file, e.type);
    }
}

int explosions_restore(const uint8_t *buffer) {
    const int32_t count = le_read_i32(buffer);
    GAME_ASSERT(count >= 0 && count <= MAX_EXPLOSIONS);
    const uint8_t *record = buffer + 4;
    for (int i = 0; i < MAX_EXPLOSIONS; i++) {
        // Slots past the count are freed, so nothing from before the restore lives on. Gaps close
        // up: explosions dumped from slots 5 and 9 return in slots 0 and 1, still in that order.
        if (i >= count) {
            explosions[i].active = 0;
            continue;
        }
        if (const char *problem = record_problem(record))
            fatal_error("%s", problem);
        explosions[i] = read_record(record);
        record += EXPLOSION_DUMP_RECORD_BYTES;
    }
    return 4 + EXPLOSION_DUMP_RECORD_BYTES * count;
}

const char *explosions_dump_check(const uint8_t *bytes, size_t available, size_t *length) {
    // Uses the same count limit and record test as explosions_restore, but hands the problem back
    // to the caller where the restore would stop with a fatal error.
    return dump_section_check_counted(bytes, available, EXPLOSION_DUMP_RECORD_BYTES, MAX_EXPLOSIONS,
                                      COUNT_PROBLEM, record_problem, length);
}

explosion *explosion_slot(int i) {
    return &explosions[i];
}

int explosions_active() {
    int count = 0;
    for (const explosion &e : explosions)
        count += e.active != 0;
    return count;
}
