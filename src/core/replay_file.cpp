// The replay file: its header, the events as changes from tick to tick,
// zlib around them, and every check a file from anywhere must pass before a
// playback trusts it.
#include "core/replay_file.h"

#include "util/safe_file.h"

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <zlib.h>

namespace {

// Turns a recording into bytes and back, and answers input that breaks a rule with a short reason,
// the empty string meaning success. Writing runs header_bytes, replay_events_encode and
// deflate_events, and replay_encode_with_events joins the pieces. Reading undoes this in stages:
// split_header, split_events, header_from_bytes, inflate_events and replay_events_decode, each run
// only if the one before it succeeded. The writing and reading sides must agree field by field,
// since nothing in the bytes names a field. The event decoder relies on header.ticks, so the
// header has to be parsed first.
constexpr char MAGIC[8] = {'K', 'E', 'L', 'V', 'R', 'E', 'P', 'L'};
constexpr size_t MAGIC_BYTES = sizeof MAGIC;
constexpr size_t PREAMBLE_BYTES = MAGIC_BYTES + 4 + 4; // magic, version, header length
// Also sets how much replay_read_file_header reads, so a larger header limit makes that read
// larger too.
constexpr size_t MAX_HEADER_BYTES = 8192;
// The length is stored in a single byte, so this must stay at 255 or below.
constexpr size_t MAX_VERSION_LENGTH = 64;
// Hours of play: far more than any game, and little enough to inflate.
constexpr uint32_t MAX_EVENT_BYTES = 64u << 20;
constexpr uint32_t MAX_TICKS = 1u << 30;
constexpr int32_t MAX_VIEW_SIDE = 65535;
constexpr int64_t MAX_POINTER = 1 << 20; // pixels either way of the window's corner
// The nine lowest bits without a gap, which is why input_is_sane can test for stray bits with a
// plain <=.
constexpr uint32_t ALL_CONTROL_BITS = 0x1FF;
constexpr int NUM_CONTROL_TYPES = 3;
constexpr size_t INFLATE_CHUNK = 64 << 10;

// What changed in an event.
enum change_bit : uint8_t {
    // These values are stored in the file, one mask byte per event, so renumbering them changes
    // the format.
    CHANGED_CONTROL_BITS = 1,
    CHANGED_CONTROL_TYPE = 2,
    CHANGED_POINTER = 4,
    CHANGED_VIEW = 8,
    CHANGED_ALL = 15,
};

// Appending little-endian values and variable-length integers.
struct writer {
    std::vector<uint8_t> bytes;

    void u8(uint8_t v) { bytes.push_back(v); }
    // Shifting the value out byte by byte gives the same file whatever the machine's own byte
    // order.
    void u32(uint32_t v) {
        for (int i = 0; i < 4; i++)
            u8(static_cast<uint8_t>(v >> (8 * i)));
    }
    void u64(uint64_t v) {
        for (int i = 0; i < 8; i++)
            u8(static_cast<uint8_t>(v >> (8 * i)));
    }
    void i32(int32_t v) { u32(static_cast<uint32_t>(v)); }
    // Seven bits to a byte, lowest first, with the top bit set on every byte but the last. 300
    // becomes AC 02: the low seven bits, 2C, with 80 added, then 300 >> 7 = 2.
    void varint(uint64_t v) {
        while (v >= 0x80) {
            u8(static_cast<uint8_t>(v | 0x80));
            v >>= 7;
        }
        u8(static_cast<uint8_t>(v));
    }
    // Small numbers of either sign in few bytes.
    void signed_varint(int64_t v) {
        // The sign goes into the lowest bit, so 0, -1, 1, -2 become 0, 1, 2, 3. Adding 1 before
        // negating keeps the lowest int64_t from overflowing.
        varint(v < 0 ? (static_cast<uint64_t>(-(v + 1)) << 1) | 1 : static_cast<uint64_t>(v) << 1);
    }
    void block(const uint8_t *data, size_t size) { bytes.insert(bytes.end(), data, data + size); }
};

// Reading them back; a read past the end sets short_read and yields 0.
struct reader {
    // The reader only points into the caller's bytes, which must outlive it and every pointer that
    // block returns.
    const uint8_t *at;
    size_t left;
    bool short_read = false;
    bool bad = false; // a variable-length integer too long to be one

    // Checks for n bytes without moving on. After one failure left is 0 and each later call fails
    // too, so a caller can read many fields in a row and test short_read once at the end.
    bool take(size_t n) {
        if (short_read || n > left) {
            short_read = true;
            left = 0;
            return false;
        }
        return true;
    }
    uint8_t u8() {
        if (!take(1))
            return 0;
        left--;
        return *at++;
    }
    uint32_t u32() {
        uint32_t v = 0;
        for (int i = 0; i < 4; i++)
            v |= static_cast<uint32_t>(u8()) << (8 * i);
        return v;
    }
    uint64_t u64() {
        uint64_t v = 0;
        for (int i = 0; i < 8; i++)
            v |= static_cast<uint64_t>(u8()) << (8 * i);
        return v;
    }
    int32_t i32() { return static_cast<int32_t>(u32()); }
    // At most ten bytes are read, for shifts 0 to 63. Past the end u8 yields 0, which has no top
    // bit, so the loop ends there with short_read set rather than bad.
    uint64_t varint() {
        uint64_t v = 0;
        for (int shift = 0; shift < 64; shift += 7) {
            const uint8_t b = u8();
            v |= static_cast<uint64_t>(b & 0x7F) << shift;
            if (!(b & 0x80))
                return v;
        }
        bad = true;
        return 0;
    }
    // Undoes the writer's folding: 3 is odd, so it gives -(3 >> 1) - 1 = -2, and 4 gives 2.
    int64_t signed_varint() {
        const uint64_t v = varint();
        return v & 1 ? -static_cast<int64_t>(v >> 1) - 1 : static_cast<int64_t>(v >> 1);
    }
    // Returns a pointer into the input, not a copy, or null when fewer than n bytes are left.
    const uint8_t *block(size_t n) {
        if (!take(n))
            return nullptr;
        const uint8_t *b = at;
        at += n;
        left -= n;
        return b;
    }
};

std::vector<uint8_t> header_bytes(const replay_header &h) {
    writer w;
    // Longer versions are cut to the limit that header_from_bytes enforces, since it refuses the
    // whole header over a greater length.
    const size_t version_length = std::min(h.game_version.size(), MAX_VERSION_LENGTH);
    w.u8(static_cast<uint8_t>(version_length));
    w.block(reinterpret_cast<const uint8_t *>(h.game_version.data()), version_length);
    w.u64(h.data_digest);
    w.i32(h.control_type);
    w.i32(h.start_level);
    w.i32(h.start_wave);
    // God mode is bit 0 and all powerups bit 1, so both together give 3; the reader refuses any
    // higher bit.
    w.u8(static_cast<uint8_t>((h.god_mode ? 1 : 0) | (h.all_powerups ? 2 : 0)));
    w.u64(static_cast<uint64_t>(h.date));
    w.u32(h.rand_seed);
    w.u64(h.rand_draws);
    const size_t world = std::min(h.start_world.size(), REPLAY_MAX_START_WORLD);
    w.u32(static_cast<uint32_t>(world));
    w.block(h.start_world.data(), world);
    w.u32(h.ticks);
    w.i32(h.final_level);
    w.i32(h.final_wave);
    w.i32(h.final_score);
    w.i32(h.end);
    for (int i = 0; i < REPLAY_NAME_LENGTH; i++)
        w.u8(static_cast<uint8_t>(h.name[i]));
    return w.bytes;
}

std::string damaged(const char *what) {
    return std::string("damaged (") + what + ")";
}

// Reads the fields in the order header_bytes writes them. They go straight into h before the
// checks at the end, so after a non-empty result h may be partly filled and should not be used.
std::string header_from_bytes(const uint8_t *bytes, size_t size, replay_header *h) {
    reader r{bytes, size};
    const uint8_t version_length = r.u8();
    if (version_length > MAX_VERSION_LENGTH)
        return damaged("header");
    const uint8_t *version = r.block(version_length);
    // The block is null when the bytes ran out; the empty string stands in until the short_read
    // test below refuses the header.
    h->game_version = version ? std::string(reinterpret_cast<const char *>(version), version_length)
                              : std::string();
    h->data_digest = r.u64();
    h->control_type = r.i32();
    h->start_level = r.i32();
    h->start_wave = r.i32();
    const uint8_t flags = r.u8();
    h->god_mode = flags & 1;
    h->all_powerups = (flags >> 1) & 1;
    h->date = static_cast<int64_t>(r.u64());
    h->rand_seed = r.u32();
    h->rand_draws = r.u64();
    const uint32_t world = r.u32();
    // Tested before the bytes are taken, so an excessive length is refused whether or not the
    // bytes are there.
    if (world > REPLAY_MAX_START_WORLD)
        return damaged("header");
    const uint8_t *world_bytes = r.block(world);
    h->start_world.clear();
    if (world_bytes)
        h->start_world.assign(world_bytes, world_bytes + world);
    h->ticks = r.u32();
    h->final_level = r.i32();
    h->final_wave = r.i32();
    h->final_score = r.i32();
    h->end = r.i32();
    for (int i = 0; i < REPLAY_NAME_LENGTH; i++)
        h->name[i] = static_cast<char>(r.u8());
    // The file holds only the REPLAY_NAME_LENGTH characters; the terminator is added here.
    h->name[REPLAY_NAME_LENGTH] = '\0';
    // Bytes left over are as wrong as missing ones: the header must be used up exactly.
    if (r.short_read || r.left != 0)
        return damaged("header");
    // The checksum only shows that the bytes are as written, so the values need their own ranges.
    // The event decoder later depends on the bound on ticks.
    const bool sane = (flags & ~3) == 0 && h->control_type >= 0 &&
                      h->control_type < NUM_CONTROL_TYPES && h->start_level >= 0 &&
                      h->start_wave >= 0 && h->ticks <= MAX_TICKS && h->final_level >= 0 &&
                      h->final_wave >= 0 && h->end >= REPLAY_END_GAME_OVER &&
                      h->end <= REPLAY_END_QUIT && h->rand_draws < (1ull << 62);
    if (!sane)
        return damaged("header");
    // The name is "" or three printable characters.
    for (int i = 0; i < REPLAY_NAME_LENGTH; i++) {
        // An empty name must be zeros throughout, so nothing can hide behind a leading zero.
        // Otherwise each character must lie in 0x21 to 0x7E, which excludes the space.
        const unsigned char c = static_cast<unsigned char>(h->name[i]);
        if (h->name[0] == '\0' ? c != 0 : c < 0x21 || c > 0x7E)
            return damaged("header");
    }
    return "";
}

// The parts of the file around the compressed events, found and checked.
struct file_parts {
    const uint8_t *header;
    uint32_t header_length;
    const uint8_t *events; // compressed
    uint32_t events_length, compressed_length;
};

// The magic, the version and the header, its checksum checked.
std::string split_header(const uint8_t *bytes, size_t size, file_parts *parts, reader *rest) {
    // Input shorter than the magic is "cut short" if it matches as far as it goes, so "KELV" is a
    // replay cut off while "KELX" is no replay. An empty input counts as cut short without its
    // pointer being used.
    if (size < MAGIC_BYTES)
        return size == 0 || std::memcmp(bytes, MAGIC, size) == 0 ? "cut short" : "not a replay";
    if (std::memcmp(bytes, MAGIC, MAGIC_BYTES) != 0)
        return "not a replay";
    reader r{bytes + MAGIC_BYTES, size - MAGIC_BYTES};
    const uint32_t version = r.u32();
    if (r.short_read)
        return "cut short";
    // The version is judged before the rest is read, because another format may lay out everything
    // after it differently.
    if (version != REPLAY_FORMAT_VERSION)
        return "made by another format version (" + std::to_string(version) + ")";
    parts->header_length = r.u32();
    if (r.short_read)
        return "cut short";
    if (parts->header_length > MAX_HEADER_BYTES)
        return damaged("header");
    // The block may be null here, but then the checksum read falls short as well and the function
    // returns before crc32 sees the pointer.
    parts->header = r.block(parts->header_length);
    const uint32_t crc = r.u32();
    if (r.short_read)
        return "cut short";
    if (crc != crc32(0, parts->header, parts->header_length))
        return damaged("header");
    *rest = r;
    return "";
}

// Then the lengths and the compressed events, which end the file.
std::string split_events(reader *r, file_parts *parts) {
    // The reader must stand just behind the header's checksum, where split_header left it. The
    // first length is that of the inflated events, the second that of the compressed bytes in the
    // file.
    parts->events_length = r->u32();
    parts->compressed_length = r->u32();
    if (r->short_read)
        return "cut short";
    if (parts->events_length > MAX_EVENT_BYTES)
        return damaged("events");
    parts->events = r->block(parts->compressed_length);
    if (r->short_read)
        return "cut short";
    // The compressed block has to reach the last byte of the file, so anything appended to a
    // replay makes it invalid.
    if (r->left != 0)
        return damaged("bytes after the events");
    return "";
}

// Inflates exactly expected bytes, growing the buffer as it goes, so a
// length that lies costs no more memory than what is really there.
std::string inflate_events(const uint8_t *in, uint32_t in_size, uint32_t expected,
                           std::vector<uint8_t> *out) {
    z_stream z{};
    if (inflateInit(&z) != Z_OK)
        return damaged("events");
    z.next_in = const_cast<Bytef *>(in);
    z.avail_in = in_size;
    out->clear();
    int status = Z_OK;
    // One byte of room beyond expected tells a stream that runs on.
    while (status == Z_OK && out->size() <= expected) {
        const size_t have = out->size();
        // With expected at 100000 the first round offers 65536 bytes and the second 100001 - 65536
        // = 34465. The cap on events_length keeps expected + 1 from wrapping.
        const size_t room = std::min<size_t>(INFLATE_CHUNK, expected + 1 - have);
        out->resize(have + room);
        z.next_out = out->data() + have;
        z.avail_out = static_cast<uInt>(room);
        status = inflate(&z, Z_NO_FLUSH);
        // Trims the buffer to what inflate really wrote, so out->size() is the true count for the
        // loop test and for the next write position.
        out->resize(have + room - z.avail_out);
    }
    // A stream cut short leaves the loop with a status other than Z_STREAM_END; input left after
    // the stream's end and a wrong length are refused too.
    const bool whole = status == Z_STREAM_END && z.avail_in == 0 && out->size() == expected;
    inflateEnd(&z);
    return whole ? "" : damaged("events");
}

std::vector<uint8_t> deflate_events(const std::vector<uint8_t> &events) {
    // compressBound gives the largest size the result can need; compress2 then sets size to the
    // bytes used, and the buffer is cut down to it.
    uLongf size = compressBound(static_cast<uLong>(events.size()));
    std::vector<uint8_t> out(size);
    compress2(out.data(), &size, events.data(), static_cast<uLong>(events.size()),
              Z_BEST_COMPRESSION);
    out.resize(size);
    return out;
}

bool input_is_sane(const tick_input &in) {
    return in.control_bits <= ALL_CONTROL_BITS && in.control_type >= 0 &&
           in.control_type < NUM_CONTROL_TYPES && in.view_width > 0 &&
           in.view_width <= MAX_VIEW_SIDE && in.view_height > 0 && in.view_height <= MAX_VIEW_SIDE;
}

std::string read_file_bytes(const char *path, std::vector<uint8_t> *bytes, size_t limit) {
    FILE *file = std::fopen(path, "rb");
    if (!file)
        return std::string("cannot be read: ") + std::strerror(errno);
    bytes->clear();
    uint8_t buffer[16384];
    size_t n;
    // The last chunk is trimmed so the result never exceeds limit. A file longer than that is not
    // an error: the caller simply gets its beginning.
    while (bytes->size() < limit && (n = std::fread(buffer, 1, sizeof buffer, file)) > 0)
        bytes->insert(bytes->end(), buffer, buffer + std::min(n, limit - bytes->size()));
    const bool failed = std::ferror(file);
    // Saved before fclose, which may set errno itself.
    const int error = errno;
    std::fclose(file);
    if (failed)
        return std::string("cannot be read: ") + std::strerror(error);
    return "";
}

} // namespace

// The events must start at tick 0, rise in tick and each differ in input from the one before. An
// empty list, a repeated tick or an unchanged input encodes to bytes that replay_events_decode
// refuses.
std::vector<uint8_t> replay_events_encode(const replay_recording &recording) {
    const std::vector<replay_event> &events = recording.events;
    // What changed in each event, against the one before.
    std::vector<uint8_t> changes(events.size());
    for (size_t i = 0; i < events.size(); i++) {
        if (i == 0) {
            // There is no earlier event to compare with, so the first one writes all its values
            // and the decoder has a starting point for each column.
            changes[i] = CHANGED_ALL;
            continue;
        }
        const tick_input &in = events[i].input, &last = events[i - 1].input;
        changes[i] = static_cast<uint8_t>(
            (in.control_bits != last.control_bits ? CHANGED_CONTROL_BITS : 0) |
            (in.control_type != last.control_type ? CHANGED_CONTROL_TYPE : 0) |
            (in.pointer_x != last.pointer_x || in.pointer_y != last.pointer_y ? CHANGED_POINTER
                                                                              : 0) |
            (in.view_width != last.view_width || in.view_height != last.view_height ? CHANGED_VIEW
                                                                                    : 0));
    }
    // One column after another: like values side by side compress best.
    writer w;
    w.varint(events.size());
    // Ticks are stored as steps: 0, 40, 340 become 0, 40, 300, which take the bytes 00, 28, AC 02.
    for (size_t i = 0; i < events.size(); i++)
        w.varint(events[i].tick - (i ? events[i - 1].tick : 0));
    for (uint8_t c : changes)
        w.u8(c);
    for (size_t i = 0; i < events.size(); i++)
        if (changes[i] & CHANGED_CONTROL_BITS)
            w.varint(events[i].input.control_bits);
    for (size_t i = 0; i < events.size(); i++)
        if (changes[i] & CHANGED_CONTROL_TYPE)
            w.u8(static_cast<uint8_t>(events[i].input.control_type));
    // All x moves come before all y moves. An event with the pointer flag has an entry in both
    // columns, a 0 for the axis that stayed. The first entry is the position itself, and the
    // subtraction is done in 64 bits so it cannot overflow.
    for (int32_t tick_input::*axis : {&tick_input::pointer_x, &tick_input::pointer_y})
        for (size_t i = 0; i < events.size(); i++)
            if (changes[i] & CHANGED_POINTER)
                w.signed_varint(static_cast<int64_t>(events[i].input.*axis) -
                                (i ? events[i - 1].input.*axis : 0));
    // Unlike the pointer, the view's width and height are written side by side for each event.
    for (size_t i = 0; i < events.size(); i++)
        if (changes[i] & CHANGED_VIEW) {
            w.varint(static_cast<uint32_t>(events[i].input.view_width));
            w.varint(static_cast<uint32_t>(events[i].input.view_height));
        }
    w.varint(recording.checksums.size());
    for (uint32_t c : recording.checksums)
        w.u32(c);
    return w.bytes;
}

std::string replay_events_decode(const uint8_t *bytes, size_t size, replay_recording *recording,
                                 std::vector<size_t> *control_bits_at) {
    // recording->header must already be filled in, since its ticks bound the events and fix the
    // number of checksums. On failure the recording's events may be left half decoded.
    const uint32_t ticks = recording->header.ticks;
    reader r{bytes, size};
    // Checked before anything is allocated: a 10-byte input can claim 5 events at most, so a false
    // count cannot ask for much more memory than the input justifies.
    const uint64_t count = r.varint();
    // A game has a tick at least, and so an event; every event takes two
    // bytes at least, and no two share a tick.
    if (r.bad || count == 0 || count > size / 2 || count > ticks)
        return damaged("events");
    std::vector<replay_event> &events = recording->events;
    events.assign(count, replay_event{});
    std::vector<uint8_t> changes(count);
    uint64_t tick = 0;
    for (uint64_t i = 0; i < count; i++) {
        const uint64_t step = r.varint();
        // The first event is at tick 0; each later one comes on a later tick.
        if (i == 0 ? step != 0 : step == 0)
            return damaged("events");
        tick += step;
        if (r.bad || tick >= ticks)
            return damaged("events");
        events[i].tick = static_cast<uint32_t>(tick);
    }
    for (uint64_t i = 0; i < count; i++) {
        // Running out of bytes needs no test of its own here: the 0 it yields is refused for the
        // first event and for later ones alike.
        changes[i] = r.u8();
        // The first says everything; each later one changes something.
        if (i == 0 ? changes[i] != CHANGED_ALL : changes[i] == 0 || (changes[i] & ~CHANGED_ALL))
            return damaged("events");
    }
    // When asked for, this receives each event's offset of its control bits within the
    // uncompressed bytes; SIZE_MAX marks an event that stores none.
    if (control_bits_at)
        control_bits_at->assign(count, SIZE_MAX);
    // Each value holds until an event changes it.
    for (uint64_t i = 0; i < count; i++) {
        events[i].input.control_bits = i ? events[i - 1].input.control_bits : 0;
        if (changes[i] & CHANGED_CONTROL_BITS) {
            if (control_bits_at)
                (*control_bits_at)[i] = size - r.left;
            // Clamping instead of cutting to 32 bits keeps a bad value bad: 2^32 + 1 would
            // otherwise turn into a valid 1, while UINT32_MAX fails input_is_sane.
            events[i].input.control_bits =
                static_cast<uint32_t>(std::min<uint64_t>(r.varint(), UINT32_MAX));
        }
    }
    // events[i - 1] is not touched for i = 0, because the first event was required to carry every
    // change flag. The view loop below depends on the same rule.
    for (uint64_t i = 0; i < count; i++)
        events[i].input.control_type =
            changes[i] & CHANGED_CONTROL_TYPE ? r.u8() : events[i - 1].input.control_type;
    for (int32_t tick_input::*axis : {&tick_input::pointer_x, &tick_input::pointer_y}) {
        int64_t at = 0;
        for (uint64_t i = 0; i < count; i++) {
            if (changes[i] & CHANGED_POINTER) {
                // A move is checked before it is added: a huge one would overflow.
                const int64_t move = r.signed_varint();
                // The longest valid move runs from one edge to the other, -1048576 to 1048576,
                // which is 2 * MAX_POINTER.
                if (move < -2 * MAX_POINTER || move > 2 * MAX_POINTER)
                    return damaged("events");
                at += move;
            }
            if (at < -MAX_POINTER || at > MAX_POINTER)
                return damaged("events");
            events[i].input.*axis = static_cast<int32_t>(at);
        }
    }
    for (uint64_t i = 0; i < count; i++) {
        tick_input &in = events[i].input;
        if (changes[i] & CHANGED_VIEW) {
            // Clamped so the cast stays in range; INT32_MAX is above MAX_VIEW_SIDE and is refused
            // below.
            in.view_width = static_cast<int32_t>(std::min<uint64_t>(r.varint(), INT32_MAX));
            in.view_height = static_cast<int32_t>(std::min<uint64_t>(r.varint(), INT32_MAX));
        } else {
            in.view_width = events[i - 1].input.view_width;
            in.view_height = events[i - 1].input.view_height;
        }
        // The view is the last column, so the input is complete here and can be judged whole. This
        // also catches bytes that ran out or an overlong integer in the earlier columns, which do
        // not all test for it themselves.
        if (r.short_read || r.bad || !input_is_sane(in))
            return damaged("events");
        // Only changes are kept: an event flagged as a change that leaves
        // every value as it was is not one the writer makes (and written
        // again it would be an event that changes nothing).
        if (i > 0 && in == events[i - 1].input)
            return damaged("events");
    }
    const uint64_t checks = r.varint();
    // One checksum belongs to each full stretch of REPLAY_CHECK_TICKS ticks; a shorter stretch at
    // the end has none.
    if (r.bad || checks != ticks / REPLAY_CHECK_TICKS)
        return damaged("checksums");
    recording->checksums.clear();
    recording->checksums.reserve(checks);
    for (uint64_t i = 0; i < checks; i++)
        recording->checksums.push_back(r.u32());
    if (r.short_read || r.left != 0)
        return damaged("checksums");
    return "";
}

// Takes the events already encoded but not yet compressed, so a caller can supply event bytes of
// its own. The order of the writes here is the order split_header and split_events read.
std::vector<uint8_t> replay_encode_with_events(const replay_header &header,
                                               const std::vector<uint8_t> &events) {
    const std::vector<uint8_t> head = header_bytes(header);
    const std::vector<uint8_t> compressed = deflate_events(events);
    writer w;
    w.block(reinterpret_cast<const uint8_t *>(MAGIC), MAGIC_BYTES);
    w.u32(REPLAY_FORMAT_VERSION);
    w.u32(static_cast<uint32_t>(head.size()));
    w.block(head.data(), head.size());
    w.u32(static_cast<uint32_t>(crc32(0, head.data(), static_cast<uInt>(head.size()))));
    // The uncompressed length comes first; inflate_events needs it to know exactly how much to
    // expect.
    w.u32(static_cast<uint32_t>(events.size()));
    w.u32(static_cast<uint32_t>(compressed.size()));
    w.block(compressed.data(), compressed.size());
    return w.bytes;
}

std::vector<uint8_t> replay_encode(const replay_recording &recording) {
    return replay_encode_with_events(recording.header, replay_events_encode(recording));
}

std::string replay_decode_header(const uint8_t *bytes, size_t size, replay_header *out) {
    file_parts parts{};
    // Only a placeholder, replaced by split_header on success; the header alone is decoded, so the
    // events are neither looked for nor checked.
    reader rest{bytes, 0};
    const std::string problem = split_header(bytes, size, &parts, &rest);
    if (!problem.empty())
        return problem;
    return header_from_bytes(parts.header, parts.header_length, out);
}

std::string replay_decode(const uint8_t *bytes, size_t size, replay_recording *out) {
    file_parts parts{};
    reader rest{bytes, 0};
    std::string problem = split_header(bytes, size, &parts, &rest);
    if (problem.empty())
        problem = split_events(&rest, &parts);
    if (!problem.empty())
        return problem;
    // Comes before the events are inflated, so a bad header costs no decompression, and it
    // supplies the tick count the last step needs.
    problem = header_from_bytes(parts.header, parts.header_length, &out->header);
    if (!problem.empty())
        return problem;
    std::vector<uint8_t> events;
    problem = inflate_events(parts.events, parts.compressed_length, parts.events_length, &events);
    if (!problem.empty())
        return problem;
    return replay_events_decode(events.data(), events.size(), out);
}

const tick_input &replay_input_at(const replay_recording &recording, uint32_t tick,
                                  size_t *events_at) {
    // *events_at remembers the index of the last answer, so playing forward does not search from
    // the start each time. With events at ticks 0, 10 and 25, tick 12 gives index 1, tick 13
    // starts from there, and tick 5 falls back to 0. The recording must hold at least one event.
    size_t i = *events_at < recording.events.size() ? *events_at : 0;
    if (recording.events[i].tick > tick)
        i = 0;
    while (i + 1 < recording.events.size() && recording.events[i + 1].tick <= tick)
        i++;
    *events_at = i;
    // This refers into the recording, so it holds only while the events stay in place.
    return recording.events[i].input;
}

std::string replay_read_file(const char *path, replay_recording *out) {
    std::vector<uint8_t> bytes;
    std::string problem = read_file_bytes(path, &bytes, SIZE_MAX);
    if (!problem.empty())
        return problem;
    return replay_decode(bytes.data(), bytes.size(), out);
}

// Reads at most 16 + 8192 + 4 = 8212 bytes, so listing replays need not load their events. Success
// therefore says nothing about whether the events can be decoded.
std::string replay_read_file_header(const char *path, replay_header *out) {
    std::vector<uint8_t> bytes;
    // The preamble, the largest header and its checksum: enough for any header.
    std::string problem = read_file_bytes(path, &bytes, PREAMBLE_BYTES + MAX_HEADER_BYTES + 4);
    if (!problem.empty())
        return problem;
    return replay_decode_header(bytes.data(), bytes.size(), out);
}

std::string replay_write_file(const char *path, const replay_recording &recording) {
    // The whole file is built in memory first, so encoding is finished before safe_file_replace is
    // called; its result is passed on unchanged.
    const std::vector<uint8_t> bytes = replay_encode(recording);
    return safe_file_replace(
        path, [&bytes](FILE *file) { std::fwrite(bytes.data(), 1, bytes.size(), file); });
}
