// The replay file: what goes in comes out, a tick without changes costs
// nothing, and a file from anywhere (another version, cut short, damaged,
// with impossible events) is refused with its reason, never trusted.
#include "core/replay_file.h"

#include "test_support.h"
#include "util/safe_file.h"

#include <cstring>
#include <filesystem>

namespace fs = std::filesystem;

namespace {

// The layout starts with eight bytes of magic, four of version and four of header length, which
// puts the header at 16. The tests use these offsets to damage one chosen part.
constexpr size_t VERSION_OFFSET = 8;
constexpr size_t HEADER_OFFSET = 16; // after the magic, the version and the header's length

// The window defaults to 800 by 600, so most events need to name only what matters to them.
tick_input input(uint32_t bits, int32_t type, int32_t x, int32_t y, int32_t w = 800,
                 int32_t h = 600) {
    return {bits, type, x, y, w, h};
}

// A valid recording that the other tests copy and then spoil in one place. Its events start at
// tick 0 and end at 94, the last tick of a game of 95.
replay_recording sample() {
    replay_recording r;
    replay_header &h = r.header;
    h.game_version = "9.8.7";
    h.data_digest = 0x0123456789ABCDEFull;
    h.control_type = 1;
    h.start_level = 1;
    h.start_wave = 2;
    h.god_mode = 1;
    h.all_powerups = 0;
    h.date = 1767225600; // 2026-01-01 00:00:00 UTC
    h.rand_seed = 322419390u;
    // Larger than 32 bits can hold, so a field stored too narrow would not come back whole.
    h.rand_draws = 123456789012ull;
    h.start_world = {1, 2, 3, 250, 251};
    h.ticks = 95;
    h.final_level = 1;
    h.final_wave = 3;
    h.final_score = 43210;
    h.end = REPLAY_END_ABANDONED;
    std::strcpy(h.name, "K-2");
    r.events = {
        {0, input(0, 1, 400, 300)},
        {5, input(MOVE_UP | MOUSE_FIRE, 1, 400, 300)},
        {6, input(MOVE_UP | MOUSE_FIRE, 1, 380, 310)},
        {40, input(0, 1, -5, 2000, 1920, 1080)},
        {94, input(FIRE_LEFT, 0, -5, 2000, 1920, 1080)},
    };
    // Three is the number that 95 ticks call for; ImpossibleEventsAreRefused drops one and adds
    // one, and both are refused.
    r.checksums = {0xDEADBEEFu, 1u, 0xFFFFFFFFu};
    return r;
}

std::vector<uint8_t> bytes_of(const replay_recording &r) {
    return replay_encode(r);
}

// Returns the reason for a refusal, or an empty string on success. Without out the recording goes
// to a local one, for tests that want just the reason.
std::string decode(const std::vector<uint8_t> &bytes, replay_recording *out = nullptr) {
    replay_recording scratch;
    return replay_decode(bytes.data(), bytes.size(), out ? out : &scratch);
}

// Compares field by field so that a failure names the field. A field added to the header needs a
// line here, or losing it would go unnoticed.
void expect_same(const replay_recording &a, const replay_recording &b) {
    const replay_header &x = a.header, &y = b.header;
    EXPECT_EQ(x.game_version, y.game_version);
    EXPECT_EQ(x.data_digest, y.data_digest);
    EXPECT_EQ(x.control_type, y.control_type);
    EXPECT_EQ(x.start_level, y.start_level);
    EXPECT_EQ(x.start_wave, y.start_wave);
    EXPECT_EQ(x.god_mode, y.god_mode);
    EXPECT_EQ(x.all_powerups, y.all_powerups);
    EXPECT_EQ(x.date, y.date);
    EXPECT_EQ(x.rand_seed, y.rand_seed);
    EXPECT_EQ(x.rand_draws, y.rand_draws);
    EXPECT_EQ(x.start_world, y.start_world);
    EXPECT_EQ(x.ticks, y.ticks);
    EXPECT_EQ(x.final_level, y.final_level);
    EXPECT_EQ(x.final_wave, y.final_wave);
    EXPECT_EQ(x.final_score, y.final_score);
    EXPECT_EQ(x.end, y.end);
    EXPECT_STREQ(x.name, y.name);
    // Stops before the loop, which would otherwise read past the end of the shorter list. It
    // leaves only this helper; the calling test carries on.
    ASSERT_EQ(a.events.size(), b.events.size());
    for (size_t i = 0; i < a.events.size(); i++) {
        EXPECT_EQ(a.events[i].tick, b.events[i].tick) << "event " << i;
        EXPECT_TRUE(a.events[i].input == b.events[i].input) << "event " << i;
    }
    EXPECT_EQ(a.checksums, b.checksums);
}

// A file with its events replaced by these (uncompressed) bytes.
std::vector<uint8_t> with_events(const replay_recording &r, const std::vector<uint8_t> &events) {
    // Takes just the header from r. Its own events and checksums are ignored, because the given
    // bytes stand for both.
    return replay_encode_with_events(r.header, events);
}

} // namespace

TEST(ReplayFile, WhatIsWrittenIsReadBackExactly) {
    const replay_recording r = sample();
    replay_recording back;
    ASSERT_EQ(decode(bytes_of(r), &back), "");
    expect_same(r, back);
    // Reading and writing again gives the very same bytes.
    EXPECT_EQ(bytes_of(back), bytes_of(r));

    replay_header header;
    const std::vector<uint8_t> bytes = bytes_of(r);
    // The header can be decoded without the events, from the same bytes.
    ASSERT_EQ(replay_decode_header(bytes.data(), bytes.size(), &header), "");
    EXPECT_EQ(header.final_score, 43210);
    EXPECT_STREQ(header.name, "K-2");
}

TEST(ReplayFile, AFileWithoutANameReadsBackWithout) {
    replay_recording r = sample();
    std::memset(r.header.name, 0, sizeof r.header.name);
    replay_recording back;
    ASSERT_EQ(decode(bytes_of(r), &back), "");
    EXPECT_STREQ(back.header.name, "");
}

TEST(ReplayFile, TicksWithoutChangesCostNothing) {
    // One change in ten thousand ticks against one change on each: the
    // quiet game's events are a handful of bytes however long it lasts.
    replay_recording quiet = sample();
    quiet.header.ticks = 10000;
    quiet.events = {{0, input(0, 1, 400, 300)}, {5000, input(MOVE_UP, 1, 400, 300)}};
    // The number of checksums follows from the length of the game, so it has to be set again after
    // ticks was changed.
    quiet.checksums.assign(10000 / REPLAY_CHECK_TICKS, 7u);
    const size_t quiet_events = replay_events_encode(quiet).size();
    // Allows four bytes for each checksum and 20 more for the two events and whatever goes with
    // them. Storing something for each tick would go far beyond that.
    EXPECT_LT(quiet_events, 20u + 4u * quiet.checksums.size());

    replay_recording busy = quiet;
    // The checksums stay as they were, so the difference in size comes from the events alone.
    busy.events.clear();
    for (uint32_t t = 0; t < 10000; t++)
        busy.events.push_back({t, input(t % 2 ? MOVE_UP : MOVE_DOWN, 1, 400, 300)});
    // The ten thousand events have to add more than 19998 bytes, roughly two for each, which shows
    // that the size follows the changes and not the ticks.
    EXPECT_GT(replay_events_encode(busy).size(), quiet_events + 2 * 9999);
}

TEST(ReplayFile, TheInputOfATickIsTheLastChangeBeforeIt) {
    const replay_recording r = sample();
    struct {
        uint32_t tick;
        uint32_t bits;
        int32_t x;
    } cases[] = {{0, 0, 400},
                 {4, 0, 400},
                 {5, MOVE_UP | MOUSE_FIRE, 400},
                 {6, MOVE_UP | MOUSE_FIRE, 380},
                 {39, MOVE_UP | MOUSE_FIRE, 380},
                 {40, 0, -5},
                 {94, FIRE_LEFT, -5}};
    // Remembers the position in the event list between calls, so that playing forward need not
    // search from the start. The ticks in the table rise for that reason, and the call after the
    // loop goes backwards from the end.
    size_t at = 0;
    for (const auto &c : cases) {
        // A tick between two events gets the earlier one: 39 still has the input set at tick 6,
        // and 40 is the first with the next.
        const tick_input &in = replay_input_at(r, c.tick, &at);
        EXPECT_EQ(in.control_bits, c.bits) << "tick " << c.tick;
        EXPECT_EQ(in.pointer_x, c.x) << "tick " << c.tick;
    }
    // Looking back to an earlier tick finds it too.
    EXPECT_EQ(replay_input_at(r, 5, &at).control_bits, MOVE_UP | MOUSE_FIRE);
}

TEST(ReplayFile, RefusalsNameTheirReason) {
    const std::vector<uint8_t> good = bytes_of(sample());
    std::vector<uint8_t> other_version = good;
    // The low byte of the version. The number also appears in the message, so the two must agree.
    other_version[VERSION_OFFSET] = 2;
    std::vector<uint8_t> header_changed = good;
    // Flips a single bit and leaves the stored checksum as it was, so the header no longer matches
    // it.
    header_changed[HEADER_OFFSET + 3] ^= 0x10;
    std::vector<uint8_t> events_changed = good;
    events_changed[good.size() - 6] ^= 0x01; // inside the compressed stream
    std::vector<uint8_t> trailing = good;
    trailing.push_back(0);
    // Differs from a replay in its very first byte, so it is "not a replay". An empty file and
    // half the magic agree as far as they go, and count as cut short instead.
    const std::string png = "\x89PNG\r\n\x1a\n and the rest";
    struct {
        const char *what;
        std::vector<uint8_t> bytes;
        const char *reason;
    } cases[] = {
        {"another format version", other_version, "made by another format version (2)"},
        {"a changed header", header_changed, "damaged (header)"},
        {"a changed byte of compressed events", events_changed, "damaged (events)"},
        {"a byte after the events", trailing, "damaged (bytes after the events)"},
        {"a picture", std::vector<uint8_t>(png.begin(), png.end()), "not a replay"},
        {"an empty file", {}, "cut short"},
        {"half the magic", std::vector<uint8_t>(good.begin(), good.begin() + 4), "cut short"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(decode(c.bytes), c.reason) << c.what;
}

// Tries each length from 0 to one byte less than the whole file. The reason must be the same
// wherever the cut falls, even in the middle of a number.
TEST(ReplayFile, EveryCutIsRefused) {
    const std::vector<uint8_t> good = bytes_of(sample());
    size_t header_end = 0;
    for (size_t n = 0; n < good.size(); n++) {
        const std::vector<uint8_t> cut(good.begin(), good.begin() + n);
        const std::string reason = decode(cut);
        EXPECT_EQ(reason, "cut short") << "cut at " << n;
        replay_header header;
        // Records the first length at which the header alone can be read. 0 serves as "not found
        // yet", as an empty file has no header.
        if (header_end == 0 && replay_decode_header(cut.data(), cut.size(), &header).empty())
            header_end = n;
    }
    // The list reads headers alone: a header is whole once its checksum is.
    const uint32_t header_length = good[12] | good[13] << 8;
    // The last 4 is the checksum after the header. With a header of 100 bytes, for example, it
    // would be whole at 16 + 100 + 4 = 120.
    EXPECT_EQ(header_end, HEADER_OFFSET + header_length + 4);
}

TEST(ReplayFile, ImpossibleEventsAreRefused) {
    const replay_recording r = sample();
    // Spoils a copy and encodes it like a real recording, so the file around the bad value is
    // intact and the decoder has to notice the value itself. This needs an encoder that writes
    // impossible values without complaint.
    const auto changed = [&](auto change) {
        replay_recording c = r;
        change(c);
        return with_events(c, replay_events_encode(c));
    };
    // The limits follow from the sample: with 95 ticks, an event at tick 95 is one too late, and
    // 0x200 is the first bit above the nine controls.
    struct {
        const char *what;
        std::vector<uint8_t> bytes;
        const char *reason;
    } cases[] = {
        {"an event beyond the game's end",
         changed([](replay_recording &c) { c.events.back().tick = 95; }), "damaged (events)"},
        {"a first event after tick 0",
         changed([](replay_recording &c) { c.events.front().tick = 1; }), "damaged (events)"},
        {"no events at all", changed([](replay_recording &c) { c.events.clear(); }),
         "damaged (events)"},
        {"a fourth control type",
         changed([](replay_recording &c) { c.events[2].input.control_type = 3; }),
         "damaged (events)"},
        {"control bits beyond the nine",
         changed([](replay_recording &c) { c.events[1].input.control_bits = 0x200; }),
         "damaged (events)"},
        {"a window without width",
         changed([](replay_recording &c) { c.events[3].input.view_width = 0; }),
         "damaged (events)"},
        {"a checksum missing", changed([](replay_recording &c) { c.checksums.pop_back(); }),
         "damaged (checksums)"},
        {"a checksum too many", changed([](replay_recording &c) { c.checksums.push_back(5); }),
         "damaged (checksums)"},
        {"an event count beyond what follows", with_events(r, {0x7F, 0, 15, 0, 0, 0, 0, 0, 0}),
         "damaged (events)"},
        {"a number that never ends", with_events(r, std::vector<uint8_t>(20, 0xFF)),
         "damaged (events)"},
        {"a pointer beyond any screen",
         changed([](replay_recording &c) { c.events[2].input.pointer_x = 2000000; }),
         "damaged (events)"},
        // Two events: the pointer 40 pixels left, then moved across by the
        // most negative number there is (which must not be added to the 40).
        {"a move too large to add",
         with_events(r, {2,    0,    1,    15,   4,    0,    0, 0x4F, 0xFF, 0xFF, 0xFF, 0xFF,
                         0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0x01, 0, 0,    1,    1,    3}),
         "damaged (events)"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(decode(c.bytes), c.reason) << c.what;
}

TEST(ReplayFile, ImpossibleHeadersAreRefused) {
    // The header is changed before encoding, so its checksum is made from the bad value and
    // matches. Only a check of the values themselves can refuse these files.
    const auto changed = [](auto change) {
        replay_recording c = sample();
        change(c.header);
        return bytes_of(c);
    };
    struct {
        const char *what;
        std::vector<uint8_t> bytes;
    } cases[] = {
        {"a fourth control type", changed([](replay_header &h) { h.control_type = 3; })},
        {"a level before the first", changed([](replay_header &h) { h.start_level = -1; })},
        {"an end of no kind", changed([](replay_header &h) { h.end = 3; })},
        {"a name of two characters", changed([](replay_header &h) { std::strcpy(h.name, "AB"); })},
        {"a name with a space", changed([](replay_header &h) { std::strcpy(h.name, "A B"); })},
    };
    for (const auto &c : cases)
        EXPECT_EQ(decode(c.bytes), "damaged (header)") << c.what;
}

// The same round trip as in memory, now through the disk, with the header also read by itself.
TEST(ReplayFile, FilesAreWrittenSafelyAndReadWithTheirReason) {
    scratch_dir dir;
    const std::string path = dir.file("game.kvr");
    const replay_recording r = sample();
    ASSERT_EQ(replay_write_file(path.c_str(), r), "");
    replay_recording back;
    ASSERT_EQ(replay_read_file(path.c_str(), &back), "");
    expect_same(r, back);
    replay_header header;
    ASSERT_EQ(replay_read_file_header(path.c_str(), &header), "");
    EXPECT_EQ(header.rand_draws, 123456789012ull);
    // The data goes to a file with this ending first and is then renamed, so after a successful
    // write none may be left over.
    EXPECT_FALSE(fs::exists(path + ".new"));

    EXPECT_EQ(replay_read_file(dir.file("missing.kvr").c_str(), &back),
              "cannot be read: No such file or directory");
    // The right magic and one byte of the version: the file ends before the version is complete.
    write_file(dir.file("short.kvr"), "KELVREPL\x01");
    EXPECT_EQ(replay_read_file(dir.file("short.kvr").c_str(), &back), "cut short");
}
