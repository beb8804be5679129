// Font definition files (".fontdef"): each names fonts with their atlas image,
// nominal size and glyph rectangles. Parsed fonts go into a font collection, a
// string table from font name to font_info.
#pragma once

#include <cstdint>

struct hash_table;

constexpr int MAX_GLYPH_CODE = 127;

// One glyph line; lengths in atlas pixels.
struct glyph_info {
    int32_t code;
    int32_t width, height;
    int32_t x_offset; // pen to the quad's left edge
    int32_t y_offset; // pen line up to the quad's top edge
    int32_t advance;
    int32_t reserved;
    int32_t tex_x, tex_y; // top-left of the rectangle in the atlas, y down
    int32_t rotated;      // nonzero: the rectangle holds the glyph transposed
};

struct font_info {
    char *source; // atlas PNG, relative to the data directory
    int32_t size; // nominal pixel size
    int32_t num_glyphs;
    glyph_info *glyphs; // in file order
};

// Parses the file and inserts every font it defines into the collection;
// every error is fatal.
void fontdef_parse_file(hash_table *fonts, const char *path);

// Releases one font_info; a disposer for string_table_destroy. The game keeps
// its fonts until exit; tests and fuzzing release them.
void fontdef_free_font(void *font);
