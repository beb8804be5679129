// demorecord ROOT OUT: records the attract-mode demo. Plays a real game of
// the first level through the deterministic driver, from a scratch copy of
// ROOT/data, with the scripted pilot at the controls and the state dump on:
// Tab goes down during the get-ready of the first recorded wave and again
// once the last one is cleared, and the dump file the game wrote becomes OUT.
// A recording must show what the game offers: the pilot must clear every
// recorded wave without the game ending, the shield, homing missiles and the
// laser must all be seen at work, and the play must last 60 to 120 seconds.
// The pilot's seeds are tried in order until a game gives such a recording,
// so the same build and data always give the same file.
#include "app/demo.h"
#include "core/keys.h"
#include "app/driver.h"
#include "simulation/game/dump.h"
#include "core/game_state.h"
#include "core/options.h"
#include "simulation/entities/laser.h"
#include "simulation/entities/missile.h"
#include "simulation/entities/powerup.h"
#include "core/settings.h"
#include "simulation/entities/ship.h"
#include "simulation/game/in_game.h"
#include "simulation/game/levels.h"
#include "pilot.h"
#include "app/state_switches.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>
#include <vector>

namespace fs = std::filesystem;

namespace {

constexpr int FIRST_WAVE = 2;         // of level 0, counted from 0: fast ducks, then the brute
constexpr int LAST_WAVE = 6;          // the wave that drops the laser
constexpr int MIN_PLAY_TICKS = 1819;  // 60 seconds of 33 ms ticks
constexpr int MAX_PLAY_TICKS = 3636;  // 120 seconds
constexpr int MAX_GAME_TICKS = 20000; // a game that takes longer is not worth showing
constexpr uint32_t FIRST_SEED = 1;
constexpr uint32_t LAST_SEED = 40;
constexpr int SEEN_TICKS = 30; // a weapon counts as shown after this many ticks at work

// What a recorded game showed.
struct showing {
    int ticks = 0;         // play ticks recorded
    int waves_cleared = 0; // of the recorded waves
    int shield_ticks = 0;  // with the ship shielded
    int homing_ticks = 0;  // with homing missiles in flight
    int laser_ticks = 0;   // with laser beams in the arena
    int ships_lost = 0;
    bool game_over = false; // the game ended before the last wave was cleared
};

bool good(const showing &s) {
    return !s.game_over && s.waves_cleared == LAST_WAVE - FIRST_WAVE + 1 &&
           s.ticks >= MIN_PLAY_TICKS && s.ticks <= MAX_PLAY_TICKS && s.shield_ticks >= SEEN_TICKS &&
           s.homing_ticks >= SEEN_TICKS && s.laser_ticks >= SEEN_TICKS;
}

int beams_in_play() {
    int count = 0;
    for (int i = 0; i < MAX_LASER_BEAMS; i++)
        count += laser_slot(i)->active;
    return count;
}

void tap_tab() {
    driver_key_down(KEY_TAB);
    pilot_step();
    driver_pass(1);
    driver_key_up(KEY_TAB);
}

// Plays one game with the pilot on seed; the dump covers the recorded waves.
showing play(uint32_t seed) {
    options.general->start_level = 0;
    options.general->start_wave = 0;
    options.general->god_mode = 0;
    options.general->all_powerups = 0;
    options.general->serialization = 1;
    start_game();
    pilot_start(seed, &PILOT_STANDARD_SKILL);
    showing s;
    bool recording = false;
    int lives = gc.lives;
    for (int t = 0; t < MAX_GAME_TICKS && current_state == &game_state; t++) {
        const bool in_window = gc.cur_level == 0 && gc.cur_wave >= FIRST_WAVE;
        if (!recording && in_window && gc.cur_wave <= LAST_WAVE &&
            inner_state.state == IS_GET_READY) {
            tap_tab();
            recording = true;
            continue;
        }
        if (recording && (gc.cur_wave > LAST_WAVE || gc.cur_level != 0 ||
                          (gc.cur_wave == LAST_WAVE && inner_state.state == IS_WAVE_CLEARED))) {
            tap_tab();
            recording = false;
            break;
        }
        const int wave = gc.cur_wave;
        const int state = inner_state.state;
        pilot_step();
        driver_pass(1);
        if (gc.lives < lives)
            s.ships_lost += lives - gc.lives;
        lives = gc.lives;
        if (!recording)
            continue;
        if (state == IS_IN_GAME && inner_state.state == IS_WAVE_CLEARED && wave == gc.cur_wave)
            s.waves_cleared++;
        if (inner_state.state == IS_IN_GAME) {
            s.ticks++;
            s.shield_ticks += powerup_is_active(POWERUP_SHIELD) ? 1 : 0;
            s.homing_ticks += missiles_homing_in_flight() > 0 ? 1 : 0;
            s.laser_ticks += beams_in_play() > 0 ? 1 : 0;
        }
    }
    if (recording) { // the game ended or ran too long
        s.game_over = true;
        if (dump_is_on())
            dump_toggle(); // as Tab would, had the game still been on screen
    }
    pilot_stop();
    return s;
}

// The file Tab wrote last: "dump-%d.bin" with the highest number.
std::string newest_dump(int count) {
    char name[32];
    std::snprintf(name, sizeof name, "dump-%d.bin", count - 1);
    return name;
}

// Checks the file the way start-up will, and counts its records.
long count_records(const std::string &path) {
    std::ifstream in(path, std::ios::binary);
    const std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)),
                                     std::istreambuf_iterator<char>());
    long records = 0;
    for (size_t at = 0; at < bytes.size(); records++) {
        size_t length = 0;
        const tick_record_fault fault =
            dump_record_check(bytes.data() + at, bytes.size() - at, &length);
        if (fault.problem) {
            std::fprintf(stderr, "demorecord: record %ld at byte %zu: %s section: %s\n", records,
                         at, fault.section, fault.problem);
            return -1;
        }
        at += length;
    }
    return records;
}

} // namespace

int main(int argc, char **argv) {
    if (argc != 3) {
        std::fprintf(stderr,
                     "usage: demorecord ROOT OUT\n"
                     "  plays a game from ROOT/data and writes the demo recording to OUT\n");
        return 2;
    }
    const fs::path out = fs::absolute(argv[2]);
    char scratch_template[] = "/tmp/demorecord-XXXXXX";
    if (!mkdtemp(scratch_template)) {
        std::perror("demorecord: mkdtemp");
        return 1;
    }
    const fs::path scratch = scratch_template;
    fs::copy(fs::path(argv[1]) / "data", scratch / "data", fs::copy_options::recursive);
    // Whatever recording the data holds, it has no part in making the new one
    // (and may no longer fit the levels, or the tick record). The game needs
    // a recording to start, though: one tick record of an empty world at rest
    // stands in, every byte 0 (the first wave of the first level, nothing in
    // any pool), as long as the game's own check finds it.
    const std::vector<uint8_t> zeros(1 << 16, 0);
    size_t still_record = 0;
    if (dump_record_check(zeros.data(), zeros.size(), &still_record).problem) {
        std::fprintf(stderr, "demorecord: a tick record of zeros is not one\n");
        return 1;
    }
    std::ofstream(scratch / "data" / "dump.bin", std::ios::binary | std::ios::trunc)
        .write(reinterpret_cast<const char *>(zeros.data()),
               static_cast<std::streamsize>(still_record));
    for (const auto &entry : fs::directory_iterator(scratch / "data"))
        if (entry.path().filename().string().rfind("dump-", 0) == 0)
            fs::remove(entry.path());

    driver_start(scratch.c_str(), nullptr, DRIVER_HEADLESS);
    int dumps = 0;
    showing s;
    uint32_t seed = FIRST_SEED;
    for (; seed <= LAST_SEED; seed++) {
        s = play(seed);
        dumps++;
        std::fprintf(
            stderr,
            "seed %u: %d play ticks (%.1f s), %d of %d waves cleared, %d ships lost, ticks "
            "with the shield %d, homing missiles %d, laser %d%s\n",
            seed, s.ticks, s.ticks * 0.033, s.waves_cleared, LAST_WAVE - FIRST_WAVE + 1,
            s.ships_lost, s.shield_ticks, s.homing_ticks, s.laser_ticks,
            s.game_over ? ", game over" : "");
        if (good(s))
            break;
    }
    const std::string dump = (scratch / "data" / newest_dump(dumps)).string();
    const long records = good(s) ? count_records(dump) : -1;
    driver_stop();
    int status = 1;
    if (!good(s)) {
        std::fprintf(stderr, "demorecord: no seed up to %u gave a recording worth showing\n",
                     LAST_SEED);
    } else if (records != s.ticks) {
        std::fprintf(stderr, "demorecord: the dump holds %ld records for %d play ticks\n", records,
                     s.ticks);
    } else {
        // Renamed into place: a game running from the same data keeps the
        // file it mapped.
        const fs::path fresh = out.string() + ".new";
        fs::copy_file(dump, fresh, fs::copy_options::overwrite_existing);
        fs::rename(fresh, out);
        std::printf("%s: %ld tick records (%.1f s of play, pilot seed %u), %ju bytes\n",
                    out.c_str(), records, records * 0.033, seed,
                    static_cast<uintmax_t>(fs::file_size(out)));
        status = 0;
    }
    fs::remove_all(scratch);
    return status;
}
