// The start of a game as a replay keeps it, the world's checksum and the
// digest of the files that decide play.
#include "simulation/game/replay_world.h"

#include "core/replay_file.h"
#include "core/settings.h"
#include "simulation/entities/bomb.h"
#include "simulation/entities/foe.h"
#include "simulation/entities/missile.h"
#include "simulation/entities/powerup.h"
#include "simulation/entities/ship.h"
#include "simulation/fx/bubbles.h"
#include "simulation/fx/dna.h"
#include "simulation/game/in_game.h"
#include "simulation/game/levels.h"
#include "simulation/game/scoring.h"
#include "util/fnv.h"
#include "util/le.h"
#include "util/rand.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

// The twist, then each bubble's position, frame and speed.
constexpr size_t BUBBLE_BYTES = 5 * 4;
// Four bytes for the dna phase, then 20 for each bubble. The offsets used in capture, fits and
// restore depend on this layout, so all three change together.
constexpr size_t START_WORLD_BYTES = 4 + NUM_BUBBLES * BUBBLE_BYTES;

// A flag of its own, since zero could also be a real digest.
bool digest_known = false;
uint64_t digest = 0;

// Mixes values into a running hash, each as its four bytes.
struct checksum {
    // The running hash depends on order: the same values added in another sequence give another
    // result, so reordering the add calls makes existing recordings fail their check.
    uint64_t hash = FNV_OFFSET;

    void add(int32_t v) { hash = fnv1a(&v, sizeof v, hash); }
    // The float's bits are hashed, not a rounded value, so the smallest drift in a position shows,
    // and 0.0 and -0.0 count as different.
    void add(float v) { hash = fnv1a(&v, sizeof v, hash); }
    void add(vec2 v) {
        add(v.x);
        add(v.y);
    }
};

// A file's length and bytes, or a marker for one that cannot be read.
uint64_t digest_file(const char *path, uint64_t hash) {
    FILE *file = std::fopen(path, "rb");
    if (!file) {
        // Four bytes of -1 stand for a missing file, while an empty one adds an eight-byte length
        // of zero, so the two give different digests.
        const int32_t missing = -1;
        return fnv1a(&missing, sizeof missing, hash);
    }
    char buffer[16384];
    uint64_t length = 0;
    size_t n;
    while ((n = std::fread(buffer, 1, sizeof buffer, file)) > 0) {
        hash = fnv1a(buffer, n, hash);
        length += n;
    }
    std::fclose(file);
    // The length closes each file's share of the chained hash, so bytes moved from the end of one
    // file to the start of the next still change the digest.
    return fnv1a(&length, sizeof length, hash);
}

} // namespace

void replay_world_capture(replay_header *header) {
    const rand_position position = rand_tell();
    header->rand_seed = position.seed;
    header->rand_draws = position.draws;
    char *buffer = nullptr;
    size_t size = 0;
    // The stream grows the buffer as it is written. Buffer and size are only dependable after a
    // flush or close, hence the fclose before the copy, and the buffer must then be freed here.
    FILE *memory = open_memstream(&buffer, &size);
    le_write_f32(memory, dna_phase());
    for (int i = 0; i < NUM_BUBBLES; i++) {
        const bubble &b = *bubbles_slot(i);
        for (float v : {b.pos.x, b.pos.y, b.pos.z})
            le_write_f32(memory, v);
        le_write_i32(memory, b.frame);
        le_write_f32(memory, b.speed);
    }
    std::fclose(memory);
    header->start_world.assign(buffer, buffer + size);
    std::free(buffer);
}

// The size is compared first, which keeps every later read inside the vector. Then each bubble's
// frame, 12 bytes in after the three position floats, must lie from 0 to BUBBLE_FRAMES - 1.
bool replay_world_fits(const replay_header &header) {
    const std::vector<uint8_t> &w = header.start_world;
    if (w.size() != START_WORLD_BYTES)
        return false;
    const uint8_t *at = w.data() + 4;
    for (int i = 0; i < NUM_BUBBLES; i++, at += BUBBLE_BYTES)
        if (le_read_i32(at + 12) < 0 || le_read_i32(at + 12) >= BUBBLE_FRAMES)
            return false;
    return true;
}

// Reads at fixed offsets without checking the size, so replay_world_fits must have accepted the
// header. Bubble 2, for example, starts at byte 4 + 2 * 20 = 44 and its frame is at byte 56.
void replay_world_restore(const replay_header &header) {
    const std::vector<uint8_t> &w = header.start_world;
    rand_seek({header.rand_seed, header.rand_draws});
    dna_set_phase(le_read_f32(w.data()));
    const uint8_t *at = w.data() + 4;
    for (int i = 0; i < NUM_BUBBLES; i++, at += BUBBLE_BYTES) {
        bubble &b = *bubbles_slot(i);
        b.pos = {le_read_f32(at), le_read_f32(at + 4), le_read_f32(at + 8)};
        b.frame = le_read_i32(at + 12);
        b.speed = le_read_f32(at + 16);
    }
}

uint32_t replay_world_checksum() {
    checksum c;
    for (int32_t v : {gc.score, gc.lives, gc.foes_left, gc.cur_wave, gc.cur_level, gc.tics,
                      gc.multiplier, gc.wave_timer, gc.multiplier_tics, gc.combo_display_count})
        c.add(v);
    for (float v : {gc.cam_x, gc.cam_y, gc.cam_z})
        c.add(v);
    c.add(inner_state.state);
    c.add(inner_state.tics);
    c.add(ship.alive);
    // A dead ship adds only its alive flag, so values left over in its other fields cannot make
    // two equal worlds differ.
    if (ship.alive) {
        c.add(ship.pos);
        for (float v : {ship.heading, ship.angle, ship.roll})
            c.add(v);
        c.add(ship.fire_delay);
    }
    for (int32_t t : ship.powerup_ticks)
        c.add(t);
    for (int i = 0; i < MAX_FOES; i++) {
        const foe_common &f = foe_slot(i)->common;
        if (!f.active)
            continue;
        // The slot number is hashed too, so the same foe in another slot counts as a difference;
        // empty slots add nothing, whatever they still hold.
        c.add(i);
        c.add(f.type);
        c.add(f.age);
        c.add(f.pos);
        c.add(f.vel);
    }
    for (int i = 0; i < MAX_MISSILES; i++) {
        const missile &m = *missile_slot(i);
        if (!m.active)
            continue;
        c.add(i);
        c.add(m.kind);
        c.add(m.pos);
        c.add(m.vel);
    }
    for (int i = 0; i < MAX_BOMBS; i++) {
        const bomb &b = *bomb_slot(i);
        if (b.active) {
            c.add(i);
            c.add(b.pos);
        }
    }
    for (int i = 0; i < MAX_POWERUPS; i++) {
        const powerup &p = *powerup_slot(i);
        if (p.active) {
            c.add(i);
            c.add(p.kind);
            c.add(p.pos);
            c.add(p.ttl);
        }
    }
    for (const stats_record *s : {&level_stats, &game_stats})
        for (int32_t v :
             {s->play_tics, s->combos, s->shots_missed, s->shots_fired, s->waves_cleared})
            c.add(v);
    const rand_position position = rand_tell();
    // The count of draws reveals a playback that took one random number more or less, even before
    // anything in play has changed because of it.
    c.hash = fnv1a(&position.draws, sizeof position.draws, c.hash);
    // Folds the upper half onto the lower, so all 64 bits influence the 32 that are kept.
    return static_cast<uint32_t>(c.hash ^ (c.hash >> 32));
}

// One hash runs through the settings file and then the levels in index order, so swapping two
// differing level files changes the digest. Calling this again reads the files afresh.
void replay_world_init() {
    uint64_t hash = digest_file(SETTINGS_FILE, FNV_OFFSET);
    for (int i = 0; i < NUM_LEVELS; i++)
        hash = digest_file(level_file_name(i).c_str(), hash);
    digest = hash;
    digest_known = true;
}

uint64_t replay_data_digest() {
    if (!digest_known)
        replay_world_init();
    return digest;
}
