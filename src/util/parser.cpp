// Shared pieces of the text-file parsers.
#include "util/parser.h"

#include "util/fatal.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <utility>

// One counter serves every parser, and neither parser_read_file nor parser_lookahead resets it, so
// it has to be set back to 1 before another text is scanned.
int parser_line = 1;

void parser_error(const char *message) {
    fatal_error("error on line %d: %s", parser_line, message);
}

bool parser_read_file(const char *path, std::string *contents) {
    FILE *file = std::fopen(path, "r");
    if (!file)
        return false;
    contents->clear();
    char buffer[8192];
    size_t count;
    while ((count = std::fread(buffer, 1, sizeof buffer, file)) > 0)
        contents->append(buffer, count);
    // fread returns 0 both at the end of the file and on a read error; ferror tells them apart and
    // must be asked before fclose. After an error, contents holds what was read so far.
    const bool ok = !std::ferror(file);
    std::fclose(file);
    return ok;
}

bool scan_is_digit(char c) {
    return c >= '0' && c <= '9';
}

bool scan_is_name_start(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_';
}

bool scan_is_name_char(char c) {
    return scan_is_name_start(c) || scan_is_digit(c) || c == '-';
}

void scan_skip_blanks(scan_cursor *cursor, bool carriage_return_is_blank) {
    while (cursor->at < cursor->end) {
        const char c = *cursor->at;
        if (c == ' ' || c == '\t' || (c == '\r' && carriage_return_is_blank)) {
            cursor->at++;
        } else if (c == '\n') {
            parser_line++;
            cursor->at++;
        } else if (c == '#') {
            // Stops at the line feed without taking it, so the next pass of the outer loop counts
            // it in parser_line.
            while (cursor->at < cursor->end && *cursor->at != '\n')
                cursor->at++;
        } else {
            break;
        }
    }
}

size_t scan_name_length(const scan_cursor *cursor) {
    const char *p = cursor->at;
    if (p == cursor->end || !scan_is_name_start(*p))
        return 0;
    while (p < cursor->end && scan_is_name_char(*p))
        p++;
    return static_cast<size_t>(p - cursor->at);
}

size_t scan_integer_length(const scan_cursor *cursor) {
    const char *p = cursor->at;
    if (p < cursor->end && *p == '-')
        p++;
    // Remembers where the digits should start, so that a lone "-" measures 0 rather than 1.
    const char *digits = p;
    while (p < cursor->end && scan_is_digit(*p))
        p++;
    return p == digits ? 0 : static_cast<size_t>(p - cursor->at);
}

int32_t scan_integer_value(const char *text, size_t length) {
    // The token's text runs on into the rest of the file, so strtoll gets a terminated copy
    // holding the token alone.
    const std::string copy(text, length);
    return static_cast<int32_t>(std::strtoll(copy.c_str(), nullptr, 10));
}

bool scan_leading_int(const char *text, int32_t *value) {
    char *end;
    // strtoll sets errno on overflow but does not clear it on success, so an ERANGE left from
    // earlier would reject a good number. When the result is false, *value stays untouched.
    errno = 0;
    const long long number = std::strtoll(text, &end, 10);
    if (end == text || errno == ERANGE || number < INT32_MIN || number > INT32_MAX)
        return false;
    *value = static_cast<int32_t>(number);
    return true;
}

// Stops before any exponent: "12.5e3" measures 4, and "-." measures 2 although it holds no digit.
size_t scan_mantissa_length(const scan_cursor *cursor) {
    const char *p = cursor->at;
    if (p < cursor->end && *p == '-')
        p++;
    while (p < cursor->end && scan_is_digit(*p))
        p++;
    if (p < cursor->end && *p == '.')
        p++;
    while (p < cursor->end && scan_is_digit(*p))
        p++;
    return static_cast<size_t>(p - cursor->at);
}

double scan_real_value(const char *text, size_t length) {
    const std::string copy(text, length);
    return std::strtod(copy.c_str(), nullptr);
}

int scan_keyword_index(const char *word, size_t length, const char *const *keywords, int count) {
    // word is not terminated, so lengths are compared first; this also keeps a keyword from
    // matching a longer word that starts with it.
    for (int i = 0; i < count; i++)
        if (std::strlen(keywords[i]) == length && std::memcmp(keywords[i], word, length) == 0)
            return i;
    return -1;
}

std::string scan_string(scan_cursor *cursor) {
    std::string value;
    cursor->at++; // opening quote
    while (cursor->at < cursor->end) {
        char c = *cursor->at++;
        if (c == '"')
            break;
        // The character after a backslash skips the quote test above, so an escaped quote joins
        // the value instead of ending it. A backslash that is the last character of the text is
        // kept as it is.
        if (c == '\\' && cursor->at < cursor->end)
            c = *cursor->at++;
        value.push_back(c);
    }
    return value;
}

const parser_token &parser_lookahead::peek() {
    if (!has_lookahead) {
        // Scanning moves the cursor and may advance parser_line, so the flag makes sure repeated
        // peeks scan a token just once.
        lookahead = next_token(&cursor);
        has_lookahead = true;
    }
    return lookahead;
}

parser_token parser_lookahead::take() {
    peek();
    // With the flag cleared, the next peek scans a new token over the moved-from one.
    has_lookahead = false;
    return std::move(lookahead);
}

parser_token parser_lookahead::expect(int kind) {
    // parser_error does not return, so a token of the wrong kind is never taken.
    if (peek().kind != kind)
        parser_error("syntax error");
    return take();
}

scan_word scan_longest_word(scan_cursor *cursor, size_t (*measure_real)(const scan_cursor *)) {
    scan_word word;
    word.text = cursor->at;
    // All three rules measure from the same place before the cursor moves. With
    // scan_mantissa_length as measure_real, "12.5" gives integer 2, real 4 and name 0, so length
    // is 4.
    word.integer = scan_integer_length(cursor);
    word.real = measure_real(cursor);
    word.name = scan_name_length(cursor);
    word.length = std::max(word.integer, std::max(word.real, word.name));
    // Nothing matches at the end of the text either, so callers must check for the end before
    // asking for a word.
    if (word.length == 0)
        scan_invalid_char(*cursor->at);
    cursor->at += word.length;
    return word;
}

void scan_invalid_char(char c) {
    std::printf("invalid char '%c'\n", c);
    // Flushed here so that the report is out before parser_error ends the program.
    std::fflush(stdout);
    parser_error("invalid character");
}
