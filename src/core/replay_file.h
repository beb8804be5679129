// A replay: what the player did in one game, tick by tick, and a checksum of
// the world after every second of it, so that a playback can show the game
// again and prove that it has not drifted from the one recorded. The file
// holds a small header (read on its own for the list of replays) and the
// events, compressed with zlib:
//   "KELVREPL", the format version (u32), the header's length (u32), the
//   header, its CRC-32 (u32), the events' length before (u32) and after
//   (u32) compression, the compressed events; all little-endian.
// Only changes are kept: a tick on which the player changed nothing costs
// nothing.
#pragma once

#include "core/input.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

constexpr uint32_t REPLAY_FORMAT_VERSION = 1;
// A checksum of the world after every this many ticks (a second).
constexpr uint32_t REPLAY_CHECK_TICKS = 30;
constexpr int REPLAY_NAME_LENGTH = 3;
// The most bytes of start_world a file may hold.
constexpr size_t REPLAY_MAX_START_WORLD = 4096;

// How a recorded game ended.
enum replay_end_value : int32_t {
    REPLAY_END_GAME_OVER = 0, // out of ships or of wave time
    REPLAY_END_ABANDONED = 1, // "END GAME" in the pause menu
    REPLAY_END_QUIT = 2,      // the program was closed during the game
};

struct replay_header {
    std::string game_version;
    uint64_t data_digest = 0; // of the data files that decide play
    // The settings a game starts from; the control type may change during
    // the game, which the events record.
    int32_t control_type = 0;
    int32_t start_level = 0, start_wave = 0;
    int32_t god_mode = 0, all_powerups = 0;
    int64_t date = 0; // when the game began, seconds since 1970 (UTC)
    // The random generator's position when the game began.
    uint32_t rand_seed = 0;
    uint64_t rand_draws = 0;
    // The rest of what a new game starts from, as the simulation writes it.
    std::vector<uint8_t> start_world;
    uint32_t ticks = 0; // ticks of the game recorded
    // Where the game ended: level and wave counted from 0, and the score.
    int32_t final_level = 0, final_wave = 0, final_score = 0;
    int32_t end = REPLAY_END_GAME_OVER;
    char name[REPLAY_NAME_LENGTH + 1] = {}; // the name entered in the high scores, or ""
};

// The input from tick on, until the next event.
struct replay_event {
    uint32_t tick;
    tick_input input;
};

struct replay_recording {
    replay_header header;
    std::vector<replay_event> events; // the first at tick 0, then one per change; never none
    std::vector<uint32_t> checksums;  // after ticks 29, 59, ...: ticks / 30 of them
};

// The file's bytes.
std::vector<uint8_t> replay_encode(const replay_recording &recording);
// Reads a whole file; returns "" when it is a well-formed replay, else why
// not: "not a replay", "made by another format version (N)", "cut short" or
// "damaged (...)". *out is complete only on success.
std::string replay_decode(const uint8_t *bytes, size_t size, replay_recording *out);
// Reads the header alone, as replay_decode would check it.
std::string replay_decode_header(const uint8_t *bytes, size_t size, replay_header *out);

// The events before compression, and back: for tools and tests that change
// what a file holds. The checks are those of replay_decode; decoding needs
// the header's ticks. The events are kept column by column, like values
// side by side: their count; each event's ticks since the one before; a
// byte per event saying what it changes (1 control bits, 2 control type,
// 4 pointer, 8 window; all four in the first); then the new control bits,
// control types, the pointer's moves across, its moves down, and the
// window's widths and heights, each column holding the events that change
// it, in order; then the checksums, their count and four bytes each.
// Numbers are variable-length (seven bits a byte, low first, the top bit set
// on all but the last; a move's sign in its lowest bit), control types
// single bytes. control_bits_at, when given, gets where each event's control
// bits begin (SIZE_MAX where it keeps them).
std::vector<uint8_t> replay_events_encode(const replay_recording &recording);
std::string replay_events_decode(const uint8_t *bytes, size_t size, replay_recording *recording,
                                 std::vector<size_t> *control_bits_at = nullptr);
// A file with the given header and uncompressed events, as replay_encode writes it.
std::vector<uint8_t> replay_encode_with_events(const replay_header &header,
                                               const std::vector<uint8_t> &events);

// The input on a tick: that of the last event at or before it.
// events_at is the index to start looking from, advanced as the ticks go.
const tick_input &replay_input_at(const replay_recording &recording, uint32_t tick,
                                  size_t *events_at);

// Reads a file; returns "" or why it cannot be used ("cannot be read: ..."
// with the system's error, or what replay_decode says).
std::string replay_read_file(const char *path, replay_recording *out);
std::string replay_read_file_header(const char *path, replay_header *out);
// Replaces the file safely (see safe_file); "" or why it failed.
[[nodiscard]] std::string replay_write_file(const char *path, const replay_recording &recording);
