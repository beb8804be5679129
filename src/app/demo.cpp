// The demo recording: loading and checking "dump.bin", and the demo state
// that plays it back.
#include "app/demo.h"

#include "core/game_state.h"
#include "rendering/game/in_game_draw.h"
#include "simulation/entities/bomb.h"
#include "simulation/entities/laser.h"
#include "simulation/entities/powerup.h"
#include "simulation/fx/background.h"
#include "simulation/fx/water.h"
#include "simulation/game/dump.h"
#include "util/fatal.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>

namespace {

constexpr const char *DEMO_FILE = "dump.bin";

// A recording is the file mapped into memory: start-up then costs no copy
// of it, only the walk that checks it. A running game needs the file left
// whole: a new recording is renamed over the old one (as installers and the
// recorder do), not written into it.
struct recording {
    const uint8_t *bytes = nullptr;
    size_t mapped = 0; // bytes of the file
    size_t length = 0; // bytes the demo plays

    recording() = default;
    recording(const uint8_t *b, size_t n) : bytes(b), mapped(n), length(n) {}
    recording(const recording &) = delete;
    recording &operator=(recording &&other) noexcept {
        std::swap(bytes, other.bytes);
        std::swap(mapped, other.mapped);
        std::swap(length, other.length);
        return *this;
    }
    ~recording() {
        if (bytes)
            munmap(const_cast<uint8_t *>(bytes), mapped);
    }
};

// Recording 0 is the only one the game has.
recording recordings[1];
int demo_index = 0;
size_t position = 0; // bytes of the recording consumed

// Walks the records without restoring any, so a broken file is refused
// before the demo could read past its end. Returns the bytes the demo plays:
// the records before the first whose wave the levels lack (a recording made
// with other levels plays as far as it fits them).
size_t playable_length(const uint8_t *bytes, size_t length) {
    size_t at = 0, playable = length;
    bool fitting = true;
    for (long index = 0; at < length; index++) {
        size_t record_length = 0;
        const tick_record_fault fault = dump_record_check(bytes + at, length - at, &record_length);
        if (fault.problem)
            fatal_error("%s: tick record %ld at byte %zu: %s section at byte %zu: %s", DEMO_FILE,
                        index, at, fault.section, at + fault.offset, fault.problem);
        if (fitting && !dump_record_fits_levels(bytes + at)) {
            fitting = false;
            playable = at;
        }
        at += record_length;
    }
    return playable;
}

void demo_tick(const game_state_table *) {
    if (demo_at_end()) {
        enter_main_menu();
        return;
    }
    background_update();
    demo_play_tick();
}

void demo_draw(const game_state_table *) {
    if (demo_position() > 0)
        game_draw_replay();
}

// Any button, key or pad direction ends the demo.
void demo_leave_position(const game_state_table *, int, int) {
    enter_main_menu();
}
void demo_leave_key(const game_state_table *, int) {
    enter_main_menu();
}

} // namespace

const game_state_table demo_state = {
    demo_tick,           demo_draw,      state_ignore_position, demo_leave_position,
    demo_leave_position, demo_leave_key, demo_leave_key,
};

void demo_load() {
    struct stat info;
    if (stat(DEMO_FILE, &info) != 0)
        fatal_error("stat failed: %s", std::strerror(errno));
    const int file = open(DEMO_FILE, O_RDONLY | O_CLOEXEC);
    if (file < 0)
        fatal_error("fopen failed: %s", std::strerror(errno));
    // The size of what was opened, should the name have changed hands since.
    if (fstat(file, &info) != 0)
        fatal_error("stat failed: %s", std::strerror(errno));
    const size_t length = static_cast<size_t>(info.st_size);
    const uint8_t *bytes = nullptr;
    if (length > 0) {
        void *mapped = mmap(nullptr, length, PROT_READ, MAP_PRIVATE | MAP_POPULATE, file, 0);
        if (mapped == MAP_FAILED)
            fatal_error("%s: mmap failed: %s", DEMO_FILE, std::strerror(errno));
        bytes = static_cast<const uint8_t *>(mapped);
    }
    close(file);
    recording loaded(bytes, length);
    loaded.length = playable_length(bytes, length);
    recordings[0] = std::move(loaded);
    position = 0;
}

void demo_enter() {
    water_reset();
    // Power-ups, bombs and beams are not recorded; whatever a game left of
    // them must not hang over the recorded world.
    powerups_reset();
    bombs_reset();
    laser_reset();
    demo_index = 0;
    position = 0;
}

int demo_at_end() {
    return position >= recordings[demo_index].length;
}

void demo_play_tick() {
    position += static_cast<size_t>(restore_tick(recordings[demo_index].bytes + position));
}

long demo_position() {
    return static_cast<long>(position);
}

size_t demo_length() {
    return recordings[demo_index].length;
}
