// The tick record: writing it while Tab has dumping on, restoring it for the
// demo, and checking it before anything is restored.
#include "simulation/game/dump.h"

#include "core/user_file.h"
#include "simulation/entities/foe.h"
#include "simulation/entities/missile.h"
#include "simulation/entities/ship.h"
#include "simulation/fx/background.h"
#include "simulation/fx/explosion.h"
#include "simulation/fx/particle.h"
#include "simulation/fx/water.h"
#include "simulation/game/in_game.h"
#include "simulation/game/in_game_text.h"
#include "simulation/game/levels.h"
#include "util/dump_section.h"
#include "util/fatal.h"
#include "util/le.h"

#include <cerrno>
#include <cstring>

namespace {

int dump_on = 0;
FILE *dump_file = nullptr;
int dump_counter = 0; // dump files opened in this run

const char *ship_check(const uint8_t *, size_t available, size_t *length) {
    return dump_section_check_fixed(available, SHIP_DUMP_BYTES, length);
}
const char *background_check(const uint8_t *, size_t available, size_t *length) {
    return dump_section_check_fixed(available, BACKGROUND_DUMP_BYTES, length);
}
const char *water_check(const uint8_t *, size_t available, size_t *length) {
    return dump_section_check_fixed(available, WATER_DUMP_BYTES, length);
}

// The eight sections after the game record, in record order.
struct section {
    const char *name;
    void (*dump)(FILE *file);
    int (*restore)(const uint8_t *bytes);
    const char *(*check)(const uint8_t *bytes, size_t available, size_t *length);
};

const section SECTIONS[] = {
    {"ship", ship_dump, ship_restore, ship_check},
    {"explosion", explosions_dump, explosions_restore, explosions_dump_check},
    {"particle", particles_dump, particles_restore, particles_dump_check},
    {"shot", missiles_dump, missiles_restore, missiles_dump_check},
    {"foe", foes_dump, foes_restore, foes_dump_check},
    {"backdrop", background_dump, background_restore, background_check},
    {"water", water_dump, water_restore, water_check},
    {"text", texts_dump, texts_restore, texts_dump_check},
};

// The game record's fourteen fields, in their order.
void write_game_record(FILE *file, const game_record &g) {
    for (int32_t field : {g.score, g.lives, g.foes_left, g.cur_wave, g.cur_level, g.tics,
                          g.multiplier, g.wave_timer})
        le_write_i32(file, field);
    for (float field : {g.cam_x, g.cam_y, g.cam_z})
        le_write_f32(file, field);
    for (int32_t field : {g.multiplier_tics, g.combo_display_tics, g.combo_display_count})
        le_write_i32(file, field);
}

game_record read_game_record(const uint8_t *bytes) {
    game_record g;
    int32_t *ints[] = {&g.score,     &g.lives, &g.foes_left,  &g.cur_wave,
                       &g.cur_level, &g.tics,  &g.multiplier, &g.wave_timer};
    for (int32_t *field : ints) {
        *field = le_read_i32(bytes);
        bytes += 4;
    }
    for (float *field : {&g.cam_x, &g.cam_y, &g.cam_z}) {
        *field = le_read_f32(bytes);
        bytes += 4;
    }
    for (int32_t *field : {&g.multiplier_tics, &g.combo_display_tics, &g.combo_display_count}) {
        *field = le_read_i32(bytes);
        bytes += 4;
    }
    return g;
}

// The level and wave index the level records: a record names one of the
// game's levels and a wave number that can exist.
const char *game_record_problem(const game_record &g) {
    if (!(g.cur_level >= 0 && g.cur_level < NUM_LEVELS))
        return "gc.cur_level >= 0 && gc.cur_level < NUM_LEVELS";
    if (!(g.cur_wave >= 0))
        return "gc.cur_wave >= 0";
    return nullptr;
}

// Whether the levels loaded have the record's wave, whose arena it is played in.
bool fits_levels(const game_record &g) {
    return g.cur_wave < levels[g.cur_level]->num_waves;
}

} // namespace

void dump_toggle() {
    if (dump_on) {
        dump_on = 0;
        const int closed = std::fclose(dump_file);
        dump_file = nullptr;
        if (closed != 0)
            fatal_error("fclose failed: %s", std::strerror(errno));
        return;
    }
    char name[32];
    std::snprintf(name, sizeof name, "dump-%d.bin", dump_counter);
    dump_counter++;
    dump_on = 1;
    dump_file = std::fopen(user_file_path_to_write(name).c_str(), "wb");
    if (!dump_file)
        fatal_error("fopen failed: %s", std::strerror(errno));
}

int dump_is_on() {
    return dump_on;
}

void dump_tick() {
    dump_record(dump_file);
    // Each record reaches the file whole, so a game that ends abruptly
    // leaves whole records; and a file cut short by a full disk would not
    // play, so that ends the game at once.
    if (std::fflush(dump_file) != 0 || std::ferror(dump_file))
        fatal_error("fwrite failed: %s", std::strerror(errno));
}

void dump_record(FILE *file) {
    write_game_record(file, gc);
    for (const section &s : SECTIONS)
        s.dump(file);
}

int restore_tick(const uint8_t *bytes) {
    const game_record g = read_game_record(bytes);
    if (const char *problem = game_record_problem(g))
        fatal_error("%s", problem);
    if (!fits_levels(g))
        fatal_error("%s", "gc.cur_wave < levels[gc.cur_level]->num_waves");
    gc = g;
    inner_state.state = IS_IN_GAME;
    current_arena = levels[gc.cur_level]->waves[gc.cur_wave]->arena;
    int consumed = GAME_RECORD_DUMP_BYTES;
    for (const section &s : SECTIONS)
        consumed += s.restore(bytes + consumed);
    return consumed;
}

tick_record_fault dump_record_check(const uint8_t *bytes, size_t available, size_t *length) {
    if (available < static_cast<size_t>(GAME_RECORD_DUMP_BYTES))
        return {"game record", 0, DUMP_SECTION_TRUNCATED};
    if (const char *problem = game_record_problem(read_game_record(bytes)))
        return {"game record", 0, problem};
    size_t at = GAME_RECORD_DUMP_BYTES;
    for (const section &s : SECTIONS) {
        size_t section_length = 0;
        if (const char *problem = s.check(bytes + at, available - at, &section_length))
            return {s.name, at, problem};
        at += section_length;
    }
    *length = at;
    return {nullptr, 0, nullptr};
}

int dump_record_fits_levels(const uint8_t *bytes) {
    return fits_levels(read_game_record(bytes)) ? 1 : 0;
}
