// What the three text-file parsers (levels, settings, font definitions) share:
// the line counter and error routine, reading a file into memory, and the
// lexical pieces whose rules agree in all three grammars (blanks and comments,
// names, strings, plain integers, the mantissa of a real and its value,
// keyword tables, the invalid-character report).
#pragma once

#include <cstdint>
#include <string>

// Line of the scanner's position in the file being parsed, from 1.
extern int parser_line;

// Ends the program with "error on line %d: %s".
[[noreturn]] void parser_error(const char *message);

// Reads the whole file; false (with errno set) if it cannot be opened or read.
bool parser_read_file(const char *path, std::string *contents);

// A position in the text being scanned.
struct scan_cursor {
    const char *at;
    const char *end;
};

// Skips spaces, tabs, line feeds (counting them in parser_line), "#"
// comments up to the next line feed and, where the grammar counts them as
// blanks, carriage returns.
void scan_skip_blanks(scan_cursor *cursor, bool carriage_return_is_blank);

bool scan_is_name_start(char c);
bool scan_is_name_char(char c);
bool scan_is_digit(char c);

// Length of the name at the cursor: a letter or "_", then letters, digits, "_" or "-"; 0 if none.
size_t scan_name_length(const scan_cursor *cursor);
// Length of an optional "-" followed by one or more digits at the cursor; 0 if none.
size_t scan_integer_length(const scan_cursor *cursor);
// The 32-bit value of an integer token's text.
int32_t scan_integer_value(const char *text, size_t length);
// The base-10 integer at the start of a word of the player's files, read as
// strtol reads it (leading blanks, a sign, digits; what follows is ignored).
// False when no digit can be read or the number lies outside the range of a
// 32-bit int, which such a file treats like a malformed line.
bool scan_leading_int(const char *text, int32_t *value);
// Length of the part of a real both number grammars agree on: an optional "-",
// digits, an optional ".", digits, every part optional (so it may be 0).
// Exponents differ between the grammars and are left to their scanners.
size_t scan_mantissa_length(const scan_cursor *cursor);
// The value of a real token's text: the longest prefix the standard
// text-to-double conversion accepts, 0.0 when none ("-", ".", "e5").
double scan_real_value(const char *text, size_t length);
// Index of the word among count keywords (exact, case-sensitive), or -1.
int scan_keyword_index(const char *word, size_t length, const char *const *keywords, int count);

// The word at the cursor as each rule of the level and settings scanners
// measures it: an integer, a real (by the caller's own rule) and a name.
// The cursor moves past the longest; which rule wins a tie is the caller's.
// Nothing matching is an invalid character.
struct scan_word {
    const char *text;
    size_t integer, real, name;
    size_t length; // the longest of the three
};
scan_word scan_longest_word(scan_cursor *cursor, size_t (*measure_real)(const scan_cursor *));
// Reads a string literal whose opening quote is at the cursor: a backslash
// takes the next character literally, the end of the file ends the string,
// line feeds inside it belong to it and are not counted.
std::string scan_string(scan_cursor *cursor);
// A token of any of the grammars; kind numbers are each grammar's own.
struct parser_token {
    int kind;
    std::string text; // name or string value
    int32_t integer;
    double real;
};

// The one-token lookahead of the parsers: a token is scanned only when the
// parser needs it, as a generated LALR(1) parser does, so an error is reported
// on the line the scanner has reached and a finished block is built before
// anything after its closing brace is read.
class parser_lookahead {
  public:
    using scan_fn = parser_token (*)(scan_cursor *cursor);
    parser_lookahead(const std::string &text, scan_fn scan)
        : cursor{text.data(), text.data() + text.size()}, next_token(scan) {}

    const parser_token &peek();
    parser_token take();
    // Takes the next token; "syntax error" when it is not of the kind.
    parser_token expect(int kind);

  private:
    scan_cursor cursor;
    scan_fn next_token;
    parser_token lookahead{};
    bool has_lookahead = false;
};

// Reports a character no rule accepts: "invalid char '%c'" on standard output,
// then parser_error("invalid character").
[[noreturn]] void scan_invalid_char(char c);
