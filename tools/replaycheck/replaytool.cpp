// replaytool info FILE: prints what a replay file holds (its header, its
// events and checksums), or why it cannot be read.
// replaytool let-go FILE OUT: writes OUT, a copy of FILE with one byte of its
// events changed: in the first event from tick 100 on (the ship is in play
// by then) that holds a movement control, that control is let go (and,
// where that alone would leave an event that changes nothing, which no
// replay holds, another movement control held instead). Prints
// the tick of that event and the byte. The events are changed before
// compression (a byte changed in the compressed stream would only make the
// file damaged), so OUT is a well-formed replay of another game.
#include "core/input.h"
#include "core/replay_file.h"

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <string>
#include <vector>

namespace {

constexpr uint32_t FIRST_TICK = 100;
constexpr uint32_t MOVE_BITS = MOVE_UP | MOVE_DOWN | MOVE_LEFT | MOVE_RIGHT;

int info(const char *path) {
    replay_recording r;
    const std::string problem = replay_read_file(path, &r);
    if (!problem.empty()) {
        std::fprintf(stderr, "replaytool: %s: %s\n", path, problem.c_str());
        return 1;
    }
    const replay_header &h = r.header;
    const time_t date = static_cast<time_t>(h.date);
    char when[64];
    std::strftime(when, sizeof when, "%Y-%m-%d %H:%M:%S UTC", std::gmtime(&date));
    std::printf("game version %s, data digest %016llx\n", h.game_version.c_str(),
                static_cast<unsigned long long>(h.data_digest));
    std::printf(
        "began %s: control type %d, start level %d wave %d, god mode %d, all power-ups %d\n", when,
        h.control_type, h.start_level + 1, h.start_wave + 1, h.god_mode, h.all_powerups);
    std::printf("random generator: seed %u, %llu draws; start world %zu bytes\n", h.rand_seed,
                static_cast<unsigned long long>(h.rand_draws), h.start_world.size());
    std::printf("%u ticks; ended (%d) on level %d wave %d with %d points; name \"%s\"\n", h.ticks,
                h.end, h.final_level + 1, h.final_wave + 1, h.final_score, h.name);
    std::printf("%zu events, %zu checksums\n", r.events.size(), r.checksums.size());
    for (const replay_event &e : r.events)
        std::printf("tick %u: bits %03x type %d pointer %d,%d window %dx%d\n", e.tick,
                    e.input.control_bits, e.input.control_type, e.input.pointer_x,
                    e.input.pointer_y, e.input.view_width, e.input.view_height);
    return 0;
}

int let_go(const char *path, const char *out) {
    replay_recording r;
    std::string problem = replay_read_file(path, &r);
    if (!problem.empty()) {
        std::fprintf(stderr, "replaytool: %s: %s\n", path, problem.c_str());
        return 1;
    }
    std::vector<uint8_t> events = replay_events_encode(r);
    std::vector<size_t> bits_at;
    replay_recording check = r;
    problem = replay_events_decode(events.data(), events.size(), &check, &bits_at);
    if (!problem.empty()) {
        std::fprintf(stderr, "replaytool: %s: events: %s\n", path, problem.c_str());
        return 1;
    }
    for (size_t i = 1; i < r.events.size(); i++) {
        const replay_event &e = r.events[i];
        const uint32_t held = e.input.control_bits & MOVE_BITS;
        // The first byte of the event's control bits holds the movement
        // controls (bits 0 to 3), whatever follows.
        if (e.tick < FIRST_TICK || !held || bits_at[i] == SIZE_MAX)
            continue;
        const uint32_t control = held & -held; // the lowest held
        const size_t byte = bits_at[i];
        // Let go; where that would leave an event that changes nothing
        // (which no replay holds), another movement control is held instead.
        const uint32_t free_moves = MOVE_BITS & ~e.input.control_bits;
        uint32_t change = control;
        events[byte] ^= static_cast<uint8_t>(change);
        problem = replay_events_decode(events.data(), events.size(), &check);
        if (!problem.empty() && free_moves) {
            events[byte] ^= static_cast<uint8_t>(change);
            change = control | (free_moves & -free_moves);
            events[byte] ^= static_cast<uint8_t>(change);
            problem = replay_events_decode(events.data(), events.size(), &check);
        }
        if (!problem.empty()) {
            events[byte] ^= static_cast<uint8_t>(change);
            continue;
        }
        const std::vector<uint8_t> file = replay_encode_with_events(r.header, events);
        FILE *f = std::fopen(out, "wb");
        if (!f || std::fwrite(file.data(), 1, file.size(), f) != file.size() ||
            std::fclose(f) != 0) {
            std::fprintf(stderr, "replaytool: cannot write %s\n", out);
            return 1;
        }
        std::printf("tick %u: control bit %03x let go%s (byte %zu of the events)\n", e.tick, control,
                    change != control ? ", another held" : "", byte);
        return 0;
    }
    std::fprintf(stderr, "replaytool: %s: no movement control held from tick %u on\n", path,
                 FIRST_TICK);
    return 1;
}

} // namespace

int main(int argc, char **argv) {
    if (argc == 3 && std::strcmp(argv[1], "info") == 0)
        return info(argv[2]);
    if (argc == 4 && std::strcmp(argv[1], "let-go") == 0)
        return let_go(argv[2], argv[3]);
    std::fprintf(stderr, "usage: replaytool info FILE\n       replaytool let-go FILE OUT\n");
    return 2;
}
