// The game's three fonts: parsing their definition files, and measuring texts.
#include "core/font.h"

#include "util/fatal.h"
#include "util/hash_table.h"

#include <cstdarg>
#include <cstdio>
#include <memory>

// Loading parses each definition file into one temporary table, looks up the wanted font by name
// and wraps it in a record that indexes its glyphs by character code. Destroying the table then
// frees the fonts no record took. Measuring reads only those records, so loading must come first.
font_render_info *font_small, *font_medium, *font_big;

namespace {

struct font_row {
    const char *file;
    const char *name;
    font_render_info **font;
};

const font_row FONT_TABLE[] = {
    {"rirozid-small.fontdef", "rirozid-small", &font_small},
    {"rirozid-medium.fontdef", "rirozid-medium", &font_medium},
    {"rirozid-big.fontdef", "rirozid-big", &font_big},
};

char measure_buffer[FONT_MAX_TEXT_LENGTH + 1];

// A font of the collection that none of the game's fonts took (another font
// of a file, or one shadowed by a later font of the same name) is freed.
void free_unless_taken(void *font) {
    // Ownership is decided by pointer, not name, so the font pointers must be set before the table
    // is destroyed.
    for (const font_row &row : FONT_TABLE)
        if (*row.font && (*row.font)->font == font)
            return;
    fontdef_free_font(font);
}

struct collection_deleter {
    void operator()(hash_table *table) const { string_table_destroy(table, free_unless_taken); }
};

} // namespace

void font_metrics_load() {
    std::unique_ptr<hash_table, collection_deleter> fonts(string_table_new());
    for (const font_row &row : FONT_TABLE) {
        fontdef_parse_file(fonts.get(), row.file);
        font_info *fi = static_cast<font_info *>(string_table_lookup(fonts.get(), row.name));
        if (!fi)
            fatal_error("font %s found in fontdef file %s?", row.name, row.file);
        *row.font = font_metrics_create(fi);
    }
}

font_render_info *font_metrics_create(font_info *fi) {
    // Codes become array indexes below, so they are checked first. A quoted glyph's byte is
    // sign-extended by the parser: byte 233 arrives as -23 and fails here.
    for (int i = 0; i < fi->num_glyphs; i++) {
        const glyph_info *g = &fi->glyphs[i];
        GAME_ASSERT(g->code >= 0 && g->code <= MAX_GLYPH_CODE);
    }
    // The parentheses zero the record, leaving absent glyphs null.
    font_render_info *fri = new font_render_info();
    fri->font = fi;
    fri->size = fi->size;
    // These pointers reach into the font's own glyph array, so the font must outlive the record.
    for (int i = 0; i < fi->num_glyphs; i++)
        fri->glyph_by_code[fi->glyphs[i].code] = &fi->glyphs[i];
    return fri;
}

int font_text_width(const font_render_info *fri, const char *format, ...) {
    va_list args;
    va_start(args, format);
    std::vsnprintf(measure_buffer, sizeof measure_buffer, format, args);
    va_end(args);

    int width = 0;
    for (const char *p = measure_buffer; *p; p++) {
        // Without the cast, a byte above 127 could become a negative index.
        const unsigned char c = static_cast<unsigned char>(*p);
        const glyph_info *g = c <= MAX_GLYPH_CODE ? fri->glyph_by_code[c] : nullptr;
        // With size 16, advances 7 and 8 plus one missing glyph give 31.
        width += g ? g->advance : fri->size;
    }
    return width;
}

int font_glyph_width(const font_render_info *fri, int code) {
    GAME_ASSERT(code >= 0 && code <= MAX_GLYPH_CODE && fri->glyph_by_code[code] != NULL);
    return fri->glyph_by_code[code]->width;
}
