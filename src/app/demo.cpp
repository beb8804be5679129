// The demo recording: loading and checking "dump.bin", and playing it back.
#include "app/demo.h"

#include "app/dump.h"
#include "app/fatal.h"
#include "entities/bomb.h"
#include "entities/laser.h"
#include "entities/powerup.h"
#include "fx/water.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>
#include <sys/stat.h>

namespace {

constexpr const char *DEMO_FILE = "dump.bin";

struct recording {
    std::unique_ptr<uint8_t[]> bytes;
    size_t length = 0;
};

// Recording 0 is the only one the game has.
recording recordings[1];
int demo_index = 0;
size_t position = 0; // bytes of the recording consumed

// Walks the records without restoring any, so a broken file is refused
// before the demo could read past its end.
void check_records(const uint8_t *bytes, size_t length) {
    size_t at = 0;
    for (long index = 0; at < length; index++) {
        size_t record_length = 0;
        const tick_record_fault fault = dump_record_check(bytes + at, length - at, &record_length);
        if (fault.problem)
            fatal_error("%s: tick record %ld at byte %zu: %s section at byte %zu: %s", DEMO_FILE,
                        index, at, fault.section, at + fault.offset, fault.problem);
        at += record_length;
    }
}

} // namespace

void demo_load() {
    struct stat info;
    if (stat(DEMO_FILE, &info) != 0)
        fatal_error("stat failed: %s", std::strerror(errno));
    FILE *file = std::fopen(DEMO_FILE, "rb");
    if (!file)
        fatal_error("fopen failed: %s", std::strerror(errno));
    const size_t length = static_cast<size_t>(info.st_size);
    std::unique_ptr<uint8_t[]> bytes(new uint8_t[length]);
    const size_t read = std::fread(bytes.get(), 1, length, file);
    const int error = std::ferror(file) ? errno : 0;
    std::fclose(file);
    if (read != length)
        fatal_error("%s: read %zu of %zu bytes: %s", DEMO_FILE, read, length,
                    error ? std::strerror(error) : "the file is shorter than it was");
    check_records(bytes.get(), length);
    recordings[0].bytes = std::move(bytes);
    recordings[0].length = length;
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

int demo_at_end() { return position >= recordings[demo_index].length; }

void demo_play_tick() {
    position += static_cast<size_t>(restore_tick(recordings[demo_index].bytes.get() + position));
}

long demo_position() { return static_cast<long>(position); }

size_t demo_length() { return recordings[demo_index].length; }
