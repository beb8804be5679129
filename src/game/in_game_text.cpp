// The floating-text pool: adding, ageing and the dump section. Drawing is in
// in_game_text_draw.cpp.
#include "game/in_game_text.h"

#include "app/fatal.h"
#include "ui/font_render.h"

#include <cstdarg>
#include <cstring>

// Keeps the floating texts in a fixed pool, where used marks a taken slot. text_add formats,
// splits and measures a text once, and texts_update ages it until its slot is free again. A dump
// is a count followed by the used slots only; restoring packs them into the first slots, so a text
// may change slot on the way.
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
    // "ab\n\ncd" gives the two lines "ab" and "cd". Text beyond MAX_TEXT_LINES lines is dropped.
    slot->num_lines = 0;
    const char *p = text;
    while (*p && slot->num_lines < MAX_TEXT_LINES) {
        const size_t length = std::strcspn(p, "\n");
        if (length > 0) {
            const size_t kept = length < TEXT_LINE_BYTES - 1 ? length : TEXT_LINE_BYTES - 1;
            std::memcpy(slot->lines[slot->num_lines], p, kept);
            slot->lines[slot->num_lines][kept] = '\0';
            slot->num_lines++;
        }
        // Steps over the full length, not the kept part, so the tail of a cut line does not turn
        // up as the next line.
        p += length;
        if (*p == '\n')
            p++;
    }
}

} // namespace

void texts_clear() {
    for (in_game_text &t : in_game_texts)
        t.used = 0;
}

void text_add(vec2 pos, const float color[4], float scale, int lifetime, const char *format, ...) {
    in_game_text *slot = first_free_slot();
    // With the pool full the new text is dropped and the ones on show stay.
    if (!slot)
        return;
    char text[MAX_TEXT_CHARS + 1];
    va_list args;
    va_start(args, format);
    std::vsnprintf(text, sizeof text, format, args);
    va_end(args);

    // Clears what the slot's last text left: max_width must start at 0 because the loop below only
    // raises it, and the whole slot is written to dumps.
    std::memset(slot, 0, sizeof *slot);
    slot->used = 1;
    slot->x = pos.x;
    slot->y = pos.y;
    split_lines(slot, text);
    for (int i = 0; i < slot->num_lines; i++) {
        // Passed through "%s" so that a percent sign in the text is not read as a format.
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
        // Ageing comes before the test: a lifetime of 3 ends on the third update, and 0 or less on
        // the first.
        if (++t.age >= t.lifetime)
            t.used = 0;
    }
}

void texts_dump(FILE *file) {
    int32_t count = 0;
    for (const in_game_text &t : in_game_texts)
        count += t.used ? 1 : 0;
    std::fwrite(&count, sizeof count, 1, file);
    for (const in_game_text &t : in_game_texts)
        if (t.used)
            std::fwrite(&t, sizeof t, 1, file);
}

int texts_restore(const uint8_t *buffer) {
    int32_t count;
    std::memcpy(&count, buffer, sizeof count);
    GAME_ASSERT(count >= 0);
    GAME_ASSERT(count < MAX_IN_GAME_TEXTS);
    for (int i = 0; i < MAX_IN_GAME_TEXTS; i++) {
        if (i < count)
            std::memcpy(&in_game_texts[i], buffer + 4 + i * sizeof(in_game_text), sizeof(in_game_text));
        else
            in_game_texts[i].used = 0;
    }
    return 4 + count * static_cast<int>(sizeof(in_game_text));
}
