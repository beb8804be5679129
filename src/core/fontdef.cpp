// Scanner and recursive-descent parser of font definition files.
//
// Grammar: file = font*; font = NAME "{" property+ "}"; property = "source"
// (NAME | STRING) | "size" INTEGER | "glyph" (INTEGER | STRING) INTEGER x 9.
// Tokens are scanned only when the parser needs the next one, so errors are
// reported on the line the scanner has reached, and a finished font is built
// before anything after its closing brace is read.
#include "core/fontdef.h"

#include "util/fatal.h"
#include "util/hash_table.h"
#include "util/parser.h"

#include <cerrno>
#include <cstring>
#include <string>
#include <vector>

namespace {

enum token_kind {
    T_END,
    T_NAME,
    T_STRING,
    T_INTEGER,
    T_LBRACE,
    T_RBRACE,
    T_GLYPH,
    T_SOURCE,
    T_SIZE
};

constexpr int GLYPH_VALUES = 9; // after the code

struct token {
    token_kind kind;
    std::string text; // name or string value
    int32_t value;    // integer value
};

class fontdef_reader {
  public:
    explicit fontdef_reader(const std::string &text)
        : cursor{text.data(), text.data() + text.size()} {}

    void parse_file(hash_table *fonts) {
        while (peek().kind != T_END)
            parse_font(fonts);
    }

  private:
    scan_cursor cursor;
    token lookahead;
    bool has_lookahead = false;

    const token &peek() {
        if (!has_lookahead) {
            lookahead = scan();
            has_lookahead = true;
        }
        return lookahead;
    }

    token take() {
        peek();
        has_lookahead = false;
        return lookahead;
    }

    token expect(token_kind kind) {
        if (peek().kind != kind)
            parser_error("syntax error");
        return take();
    }

    token scan() {
        // Carriage returns are not blanks here: the ones before line feeds
        // are gone (text mode), and any other is an invalid character.
        scan_skip_blanks(&cursor, false);
        if (cursor.at == cursor.end)
            return {T_END, "", 0};
        const char c = *cursor.at;
        if (c == '{' || c == '}') {
            cursor.at++;
            return {c == '{' ? T_LBRACE : T_RBRACE, "", 0};
        }
        if (c == '"')
            return {T_STRING, scan_string(&cursor), 0};
        if (const size_t length = scan_integer_length(&cursor)) {
            const int32_t value = scan_integer_value(cursor.at, length);
            cursor.at += length;
            return {T_INTEGER, "", value};
        }
        if (const size_t length = scan_name_length(&cursor)) {
            std::string word(cursor.at, length);
            cursor.at += length;
            if (word == "glyph")
                return {T_GLYPH, "", 0};
            if (word == "source")
                return {T_SOURCE, "", 0};
            if (word == "size")
                return {T_SIZE, "", 0};
            return {T_NAME, std::move(word), 0};
        }
        scan_invalid_char(c);
    }

    void parse_font(hash_table *fonts) {
        const std::string name = expect(T_NAME).text;
        expect(T_LBRACE);
        std::string source;
        bool has_source = false;
        int32_t size = -1;
        std::vector<glyph_info> glyphs;
        do {
            parse_property(&source, &has_source, &size, &glyphs);
        } while (peek().kind != T_RBRACE);
        take();

        if (!has_source)
            fatal_error("font missing source?");
        if (size == -1)
            fatal_error("font missing size?");
        font_info *fi = new font_info;
        fi->source = new char[source.size() + 1];
        std::memcpy(fi->source, source.c_str(), source.size() + 1);
        fi->size = size;
        fi->num_glyphs = static_cast<int32_t>(glyphs.size());
        fi->glyphs = new glyph_info[glyphs.size()];
        std::copy(glyphs.begin(), glyphs.end(), fi->glyphs);
        string_table_insert(fonts, name.c_str(), fi);
    }

    void parse_property(std::string *source, bool *has_source, int32_t *size,
                        std::vector<glyph_info> *glyphs) {
        const token property = take();
        switch (property.kind) {
        case T_SOURCE: {
            const token value = take();
            if (value.kind != T_NAME && value.kind != T_STRING)
                parser_error("syntax error");
            *source = value.text;
            *has_source = true;
            break;
        }
        case T_SIZE:
            *size = expect(T_INTEGER).value;
            break;
        case T_GLYPH:
            glyphs->push_back(parse_glyph());
            break;
        default:
            parser_error("syntax error");
        }
    }

    glyph_info parse_glyph() {
        int32_t values[1 + GLYPH_VALUES];
        const token code = take();
        if (code.kind == T_INTEGER)
            values[0] = code.value;
        else if (code.kind == T_STRING)
            values[0] =
                code.text.empty() ? 0 : static_cast<int32_t>(static_cast<int8_t>(code.text[0]));
        else
            parser_error("syntax error");
        for (int i = 1; i <= GLYPH_VALUES; i++)
            values[i] = expect(T_INTEGER).value;
        return {values[0], values[1], values[2], values[3], values[4],
                values[5], values[6], values[7], values[8], values[9]};
    }
};

// Reads the file as text mode does where line ends are CR LF: a carriage
// return directly before a line feed is dropped, inside strings too.
void drop_carriage_returns_before_line_feeds(std::string *text) {
    std::string::size_type kept = 0;
    for (std::string::size_type i = 0; i < text->size(); i++)
        if (!((*text)[i] == '\r' && i + 1 < text->size() && (*text)[i + 1] == '\n'))
            (*text)[kept++] = (*text)[i];
    text->resize(kept);
}

} // namespace

void fontdef_parse_file(hash_table *fonts, const char *path) {
    parser_line = 1;
    std::string text;
    if (!parser_read_file(path, &text))
        fatal_error("could not open `%s': %s", path, std::strerror(errno));
    drop_carriage_returns_before_line_feeds(&text);
    fontdef_reader reader(text);
    reader.parse_file(fonts);
}

void fontdef_free_font(void *font) {
    font_info *fi = static_cast<font_info *>(font);
    delete[] fi->source;
    delete[] fi->glyphs;
    delete fi;
}
