// Fuzzes the replay reader: any bytes are read without a crash, a hang or a
// sanitizer report; a file it accepts holds only what a playback can take
// (events in order within the game, one checksum a second, inputs in range),
// has a header the list can read on its own, and reads back the same once
// written again. The header's CRC and zlib's own check stop most mutated
// files early, so the first byte of an input also chooses to hand the rest
// to the reader as a whole file, as the header alone (its CRC made to fit)
// or as the events before compression. The reader needs nothing of the game
// but core and util, so ./run-tests builds this target alone for its short run.
#include "core/replay_file.h"

#include <cstdlib>
#include <zlib.h>

namespace {

void check(bool holds) {
    if (!holds)
        std::abort();
}

// What an accepted recording must hold, and that it is written back the same.
void check_accepted(const replay_recording &r) {
    const uint32_t ticks = r.header.ticks;
    check(!r.events.empty() && r.events.front().tick == 0);
    for (size_t i = 0; i < r.events.size(); i++) {
        const tick_input &in = r.events[i].input;
        check(r.events[i].tick < ticks && (i == 0 || r.events[i].tick > r.events[i - 1].tick));
        check(in.control_bits < 512 && in.control_type >= 0 && in.control_type < 3);
        check(in.view_width > 0 && in.view_height > 0);
    }
    check(r.checksums.size() == ticks / REPLAY_CHECK_TICKS);
    size_t at = 0;
    for (uint32_t t = 0; t < ticks; t += 1 + ticks / 64)
        check(replay_input_at(r, t, &at).control_type == r.events[at].input.control_type);
    const std::vector<uint8_t> again = replay_encode(r);
    replay_recording back;
    check(replay_decode(again.data(), again.size(), &back).empty());
    check(replay_encode(back) == again);
}

void as_file(const uint8_t *data, size_t size) {
    replay_header header;
    const std::string header_problem = replay_decode_header(data, size, &header);
    replay_recording r;
    if (!replay_decode(data, size, &r).empty())
        return;
    check(header_problem.empty());
    check_accepted(r);
}

void append_u32(std::vector<uint8_t> *out, uint32_t v) {
    for (int i = 0; i < 4; i++)
        out->push_back(static_cast<uint8_t>(v >> (8 * i)));
}

// The bytes as a header, in a file whose header CRC fits them.
void as_header(const uint8_t *data, size_t size) {
    std::vector<uint8_t> file = {'K', 'E', 'L', 'V', 'R', 'E', 'P', 'L'};
    append_u32(&file, REPLAY_FORMAT_VERSION);
    append_u32(&file, static_cast<uint32_t>(size));
    file.insert(file.end(), data, data + size);
    append_u32(&file, static_cast<uint32_t>(crc32(0, data, static_cast<uInt>(size))));
    replay_header header;
    if (!replay_decode_header(file.data(), file.size(), &header).empty())
        return;
    // An accepted header is written back as it was read.
    replay_recording r;
    r.header = header;
    const std::vector<uint8_t> again = replay_encode_with_events(header, {});
    replay_header back;
    check(replay_decode_header(again.data(), again.size(), &back).empty());
    check(replay_encode_with_events(back, {}) == again);
}

// The bytes as the events of a game whose length the first two give.
void as_events(const uint8_t *data, size_t size) {
    if (size < 2)
        return;
    replay_recording r;
    r.header.ticks = static_cast<uint32_t>(data[0]) | static_cast<uint32_t>(data[1]) << 8;
    if (!replay_events_decode(data + 2, size - 2, &r).empty())
        return;
    check_accepted(r);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    if (size == 0)
        return 0;
    // Any first byte of a real file ('K') reads it as one.
    switch (data[0]) {
    case 1:
        as_header(data + 1, size - 1);
        break;
    case 2:
        as_events(data + 1, size - 1);
        break;
    default:
        as_file(data, size);
        break;
    }
    return 0;
}
