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
#include "util/dump_section.h"
#include "util/fatal.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace {

constexpr const char *DEMO_FILE = "dump.bin";
// Read at a time by the start-up check: small enough to stay in the cache
// while the check walks it, which measured faster than a megabyte.
constexpr size_t CHECK_CHUNK_BYTES = 256 * 1024;

// A recording is the file opened at start-up, read one tick record at a time
// as the demo reaches it, so it never sits in memory whole. The open file
// stays the one found at start-up when a new recording is renamed over it;
// one cut short or rewritten in place is seen as it is, so every record is
// checked again as it is read, and the demo ends where one cannot be.
struct recording {
    int file = -1;
    size_t length = 0; // bytes the demo plays
};

// Recording 0 is the only one the game has.
recording recordings[1];
int demo_index = 0;
size_t position = 0;               // bytes of the recording consumed
long record_index = 0;             // tick records played since the demo began
std::vector<uint8_t> record_bytes; // the tick record being played

// Reads up to count bytes at offset; fewer only at the end of the file.
// Returns the bytes read, or -1 with errno set.
ssize_t read_at(int file, uint8_t *into, size_t count, size_t offset) {
    size_t got = 0;
    while (got < count) {
        const ssize_t n = pread(file, into + got, count - got, static_cast<off_t>(offset + got));
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            return -1;
        if (n == 0)
            break;
        got += static_cast<size_t>(n);
    }
    return static_cast<ssize_t>(got);
}

bool truncated(const tick_record_fault &fault) {
    return fault.problem && std::strcmp(fault.problem, DUMP_SECTION_TRUNCATED) == 0;
}

// Where a record breaks, in the words of the start-up check.
std::string fault_text(long index, size_t at, const tick_record_fault &fault) {
    char text[256];
    std::snprintf(text, sizeof text, "%s: tick record %ld at byte %zu: %s section at byte %zu: %s",
                  DEMO_FILE, index, at, fault.section, at + fault.offset, fault.problem);
    return text;
}

// Reads the tick record at offset at into into (grown as a record needs)
// and checks it into *fault; a record running past the end of the file shows
// as the check's truncation. False, with errno set, when the file cannot be
// read at all.
bool read_record(int file, size_t at, std::vector<uint8_t> *into, tick_record_fault *fault,
                 size_t *length) {
    constexpr size_t LEAST_ROOM = 4096;
    for (;;) {
        const ssize_t got = read_at(file, into->data(), into->size(), at);
        if (got < 0)
            return false;
        *fault = dump_record_check(into->data(), static_cast<size_t>(got), length);
        if (!truncated(*fault) || static_cast<size_t>(got) < into->size())
            return true;
        // A record larger than the room for it (the file was rewritten).
        into->resize(std::max(into->size() * 2, LEAST_ROOM));
    }
}

// Walks the whole file at start-up without restoring anything, a chunk at a
// time, so a broken file is refused before the demo could play it: every
// record must be whole and well-formed, and there must be at least one.
// Returns the bytes the demo plays: the records before the first whose wave
// the levels lack (a recording made with other levels plays as far as it
// fits them). Sets *largest to the size of the largest record.
size_t check_recording(int file, size_t length, size_t *largest) {
    std::vector<uint8_t> chunk(CHECK_CHUNK_BYTES);
    size_t base = 0, filled = 0; // the chunk holds the file's bytes base .. base + filled
    size_t at = 0, playable = length;
    bool fitting = true;
    *largest = 0;
    long index = 0;
    do {
        size_t record_length = 0;
        for (;;) {
            const size_t offset = at - base;
            const tick_record_fault fault =
                dump_record_check(chunk.data() + offset, filled - offset, &record_length);
            if (truncated(fault) && base + filled < length) {
                // The record goes on beyond the chunk: it moves to the front and more is read.
                std::memmove(chunk.data(), chunk.data() + offset, filled - offset);
                base = at;
                filled -= offset;
                if (filled == chunk.size())
                    chunk.resize(chunk.size() * 2);
                const ssize_t got = read_at(file, chunk.data() + filled, chunk.size() - filled,
                                            base + filled);
                if (got < 0)
                    fatal_error("%s: read failed: %s", DEMO_FILE, std::strerror(errno));
                if (got > 0) {
                    filled += static_cast<size_t>(got);
                    continue;
                }
                length = base + filled; // the file is shorter than it was said to be
                continue;
            }
            if (fault.problem)
                fatal_error("%s", fault_text(index, at, fault).c_str());
            break;
        }
        if (fitting && !dump_record_fits_levels(chunk.data() + (at - base))) {
            fitting = false;
            playable = at;
        }
        *largest = std::max(*largest, record_length);
        at += record_length;
        index++;
    } while (at < length);
    return std::min(playable, at);
}

// The demo ends at the record it reached: the line says why, and later demos
// play only up to there.
void stop_at(const std::string &why) {
    std::fprintf(stderr, "%s; the demo stops\n", why.c_str());
    recordings[demo_index].length = position;
}

void demo_tick(const game_state_table *) {
    if (demo_at_end()) {
        enter_main_menu();
        return;
    }
    background_update();
    if (!demo_play_tick())
        enter_main_menu(); // the recording can no longer be read there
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
    struct closed_unless_kept {
        int file;
        ~closed_unless_kept() {
            if (file >= 0)
                close(file);
        }
    } opened{open(DEMO_FILE, O_RDONLY | O_CLOEXEC)};
    if (opened.file < 0)
        fatal_error("fopen failed: %s", std::strerror(errno));
    // The size of what was opened, should the name have changed hands since.
    if (fstat(opened.file, &info) != 0)
        fatal_error("stat failed: %s", std::strerror(errno));
    size_t largest = 0;
    const size_t playable = check_recording(opened.file, static_cast<size_t>(info.st_size), &largest);
    if (recordings[0].file >= 0)
        close(recordings[0].file);
    recordings[0] = {opened.file, playable};
    opened.file = -1; // the demo reads from it from now on
    record_bytes.assign(largest, 0);
    position = 0;
    record_index = 0;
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
    record_index = 0;
}

int demo_at_end() {
    return position >= recordings[demo_index].length;
}

int demo_play_tick() {
    size_t length = 0;
    tick_record_fault fault{};
    if (!read_record(recordings[demo_index].file, position, &record_bytes, &fault, &length)) {
        char why[128];
        std::snprintf(why, sizeof why, "%s: tick record %ld at byte %zu: read failed: %s",
                      DEMO_FILE, record_index, position, std::strerror(errno));
        stop_at(why);
        return 0;
    }
    if (!fault.problem && !dump_record_fits_levels(record_bytes.data()))
        fault = {"game record", 0, "gc.cur_wave < levels[gc.cur_level]->num_waves"};
    if (fault.problem) {
        stop_at(fault_text(record_index, position, fault));
        return 0;
    }
    // Checked whole before anything is restored, so a bad record never
    // leaves the world half-restored.
    position += static_cast<size_t>(restore_tick(record_bytes.data()));
    record_index++;
    return 1;
}

long demo_position() {
    return static_cast<long>(position);
}

size_t demo_length() {
    return recordings[demo_index].length;
}
