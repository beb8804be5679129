// The floating-text pool: adding, ageing and the dump section. Drawing is in
// in_game_text_draw.cpp.
#include "simulation/game/in_game_text.h"

#include "core/font.h"
#include "util/dump_section.h"
#include "util/fatal.h"
#include "util/le.h"

#include <cstdarg>
#include <cstring>

// Keeps short-lived texts in a fixed array whose slots are taken while their used flag is nonzero.
// text_add formats a message into the first free slot, splits and measures it, and texts_update
// counts its age up until the slot is freed. A dump writes a count and then only the used slots,
// so a restore packs them at the front of the array and does not keep the gaps. The restore and
// the dump check share record_problem, so both hold a record to the same rules.
in_game_text in_game_texts[MAX_IN_GAME_TEXTS];

namespace {

in_game_text *first_free_slot() {
    for (in_game_text &t : in_game_texts)
        if (!t.used)
            return &t;
    return nullptr;
}

// Splits text at newlines into the slot's lines, skipping empty ones.
void split_lines(in_game_text *slot, const char *text) {
    slot->num_lines = 0;
    const char *p = text;
    while (*p && slot->num_lines < MAX_TEXT_LINES) {
        const size_t length = std::strcspn(p, "\n");
        if (length > 0) {
            // Keeps at most 29 bytes so that the terminator fits. p still moves past the whole
            // line, so the rest of a 35-byte line is dropped, not wrapped.
            const size_t kept = length < TEXT_LINE_BYTES - 1 ? length : TEXT_LINE_BYTES - 1;
            std::memcpy(slot->lines[slot->num_lines], p, kept);
            slot->lines[slot->num_lines][kept] = '\0';
            slot->num_lines++;
        }
        p += length;
        if (*p == '\n')
            p++;
    }
}

// Offsets of the fields in a dumped record.
constexpr int LINES_AT = 16;
// The three 30-byte lines end at 16 + 90 = 106 and two padding bytes follow, which puts this field
// at 108.
constexpr int MAX_WIDTH_AT = 108;
constexpr int COLOR_AT = 112;
constexpr int SCALE_AT = 128;
constexpr int LIFETIME_AT = 132;
constexpr int AGE_AT = 136;

in_game_text read_record(const uint8_t *record) {
    in_game_text t{};
    t.used = le_read_i32(record);
    t.x = le_read_f32(record + 4);
    t.y = le_read_f32(record + 8);
    t.num_lines = le_read_i32(record + 12);
    std::memcpy(t.lines, record + LINES_AT, sizeof t.lines);
    t.max_width = le_read_i32(record + MAX_WIDTH_AT);
    for (int c = 0; c < 4; c++)
        t.color[c] = le_read_f32(record + COLOR_AT + 4 * c);
    t.scale = le_read_f32(record + SCALE_AT);
    t.lifetime = le_read_i32(record + LIFETIME_AT);
    t.age = le_read_i32(record + AGE_AT);
    return t;
}

// Drawing walks num_lines lines, each a terminated string.
const char *record_problem(const uint8_t *record) {
    const int32_t lines = le_read_i32(record + 12);
    if (!(lines >= 0 && lines <= MAX_TEXT_LINES))
        return "t->num_lines >= 0 && t->num_lines <= MAX_TEXT_LINES";
    // Covers the lines past num_lines too; unused ones pass because text_add zeroes the slot
    // first.
    for (int i = 0; i < MAX_TEXT_LINES; i++)
        if (!std::memchr(record + LINES_AT + i * TEXT_LINE_BYTES, 0, TEXT_LINE_BYTES))
            return "memchr(t->lines[i], 0, TEXT_LINE_BYTES) != NULL";
    return nullptr;
}

} // namespace

void texts_clear() {
    for (in_game_text &t : in_game_texts)
        t.used = 0;
}

void text_add(vec2 pos, const float color[4], float scale, int lifetime, const char *format, ...) {
    in_game_text *slot = first_free_slot();
    if (!slot)
        return;
    char text[MAX_TEXT_CHARS + 1];
    va_list args;
    va_start(args, format);
    // Cuts a longer message at 89 characters and still terminates it.
    std::vsnprintf(text, sizeof text, format, args);
    va_end(args);

    // Also resets max_width, which the loop below only raises.
    std::memset(slot, 0, sizeof *slot);
    slot->used = 1;
    slot->x = pos.x;
    slot->y = pos.y;
    split_lines(slot, text);
    for (int i = 0; i < slot->num_lines; i++) {
        const int width = font_text_width(font_medium, "%s", slot->lines[i]);
        if (width > slot->max_width)
            slot->max_width = width;
    }
    std::memcpy(slot->color, color, sizeof slot->color);
    slot->scale = scale;
    slot->lifetime = lifetime;
    slot->age = 0;
}

void texts_update() {
    for (in_game_text &t : in_game_texts) {
        if (!t.used)
            continue;
        // A lifetime of 3 frees the slot on the third update; 0 or less frees it on the first.
        if (++t.age >= t.lifetime)
            t.used = 0;
    }
}

void texts_dump(FILE *file) {
    int32_t count = 0;
    for (const in_game_text &t : in_game_texts)
        count += t.used ? 1 : 0;
    le_write_i32(file, count);
    for (const in_game_text &t : in_game_texts) {
        if (!t.used)
            continue;
        le_write_i32(file, t.used);
        le_write_f32(file, t.x);
        le_write_f32(file, t.y);
        le_write_i32(file, t.num_lines);
        std::fwrite(t.lines, 1, sizeof t.lines, file);
        // Zeros fill the gap after the lines, so that max_width lands at byte 108 of the record.
        const uint8_t padding[sizeof t.padding] = {};
        std::fwrite(padding, 1, sizeof padding, file);
        le_write_i32(file, t.max_width);
        for (float c : t.color)
            le_write_f32(file, c);
        le_write_f32(file, t.scale);
        le_write_i32(file, t.lifetime);
        le_write_i32(file, t.age);
    }
}

// The buffer must hold the whole section that its count announces, since no length is passed in.
int texts_restore(const uint8_t *buffer) {
    const int32_t count = le_read_i32(buffer);
    GAME_ASSERT(count >= 0);
    GAME_ASSERT(count < MAX_IN_GAME_TEXTS);
    for (int i = 0; i < MAX_IN_GAME_TEXTS; i++) {
        // Slots past the count are freed, so no text from before the restore stays in the pool.
        if (i >= count) {
            in_game_texts[i].used = 0;
            continue;
        }
        const uint8_t *record = buffer + 4 + i * TEXT_DUMP_RECORD_BYTES;
        if (const char *problem = record_problem(record))
            fatal_error("%s", problem);
        in_game_texts[i] = read_record(record);
    }
    // Two records give 4 + 2 * 140 = 284 bytes.
    return 4 + count * TEXT_DUMP_RECORD_BYTES;
}

const char *texts_dump_check(const uint8_t *bytes, size_t available, size_t *length) {
    // The count stays below the pool's size, as the restore requires.
    return dump_section_check_counted(bytes, available, TEXT_DUMP_RECORD_BYTES,
                                      MAX_IN_GAME_TEXTS - 1, "count < MAX_IN_GAME_TEXTS",
                                      record_problem, length);
}
