/*
 * Feeds small fontdef texts to the parser and checks the fonts that come out, or the fatal message
 * when the text is refused. Most tests go through parse_text, which writes the text to a scratch
 * file, since the parser takes a path, and returns a fresh collection that font_named then
 * searches. Error tests go through failure_of, which runs the same parse under fatal_message_of
 * and compares the message it hands back. Tests about several files, or about a file that is
 * absent, call fontdef_parse_file themselves on a collection they made.
 */
#include "core/fontdef.h"

#include "test_support.h"
#include "util/hash_table.h"

#include <memory>
#include <vector>

namespace {

// A font collection that frees itself and the fonts it holds.
struct collection_deleter {
    // The table is given fontdef_free_font as the function to release its values with, so a
    // font_info pointer taken from a collection must not be used after the collection goes out of
    // scope.
    void operator()(hash_table *fonts) const { string_table_destroy(fonts, fontdef_free_font); }
};
using collection = std::unique_ptr<hash_table, collection_deleter>;

collection new_collection() { return collection(string_table_new()); }

// Parses text as a fontdef file into a fresh collection.
collection parse_text(const std::string &text) {
    scratch_dir dir;
    write_file(dir.file("test.fontdef"), text);
    collection fonts = new_collection();
    fontdef_parse_file(fonts.get(), dir.file("test.fontdef").c_str());
    return fonts;
}

// The pointer still belongs to the collection. A null result stands for a name that was not
// defined, so tests assert on it before reading fields.
font_info *font_named(const collection &fonts, const char *name) {
    return static_cast<font_info *>(string_table_lookup(fonts.get(), name));
}

std::string failure_of(const std::string &text) {
    // The collection that parse_text returns is dropped here; only the message matters.
    return fatal_message_of([&] { parse_text(text); });
}

} // namespace

TEST(Fontdef, EmptyAndCommentOnlyFilesDefineNothing) {
    for (const char *text : {"", "# nothing here\n\n   \t\n# more\n"}) {
        const collection fonts = parse_text(text);
        EXPECT_EQ(hash_table_count(fonts.get()), 0) << text;
    }
}

TEST(Fontdef, ParsesAFont) {
    // The ten values of a glyph line are code, width, height, x offset, y offset, advance,
    // reserved, texture x, texture y and rotated. The first glyph has mostly distinct numbers, so
    // two swapped fields would show up in the checks below.
    const collection fonts = parse_text(
        "# medium\n"
        "rirozid-medium {\n"
        "  source \"atlas.png\" size 24\n"
        "  glyph 65 10 12 1 11 12 0 4 5 0\n"
        "  glyph \"B\" 9 12 1 11 11 0 20 5 1\n"
        "  glyph \"\\\"\" 3 4 0 11 5 0 30 5 0\n"
        "  glyph \"\" 1 1 0 0 1 0 0 0 0\n"
        "  glyph -3 1 1 0 0 1 -1 0 0 0\n"
        "}\n");
    font_info *fi = font_named(fonts, "rirozid-medium");
    ASSERT_NE(fi, nullptr);
    EXPECT_STREQ(fi->source, "atlas.png");
    EXPECT_EQ(fi->size, 24);
    // This stops the test on a wrong count, because the lines below index the glyph array up to 4.
    ASSERT_EQ(fi->num_glyphs, 5);
    const glyph_info a = fi->glyphs[0];
    EXPECT_EQ(a.code, 65);
    EXPECT_EQ(a.width, 10);
    EXPECT_EQ(a.height, 12);
    EXPECT_EQ(a.x_offset, 1);
    EXPECT_EQ(a.y_offset, 11);
    EXPECT_EQ(a.advance, 12);
    EXPECT_EQ(a.reserved, 0);
    EXPECT_EQ(a.tex_x, 4);
    EXPECT_EQ(a.tex_y, 5);
    EXPECT_EQ(a.rotated, 0);
    EXPECT_EQ(fi->glyphs[1].code, 'B');
    EXPECT_EQ(fi->glyphs[1].rotated, 1);
    // After C++ unescaping the file holds a backslash and a quote between quotes, which the parser
    // must reduce to the single character 34.
    EXPECT_EQ(fi->glyphs[2].code, 34);
    EXPECT_EQ(fi->glyphs[3].code, 0);
    EXPECT_EQ(fi->glyphs[4].code, -3);
    EXPECT_EQ(fi->glyphs[4].reserved, -1);
}

TEST(Fontdef, PropertyRules) {
    // A repeated property overwrites the earlier one, a source may be a bare word, and a font
    // needs no glyphs. The name "sizes" begins with the keyword size yet must be read as one word,
    // with no space needed before its brace. A font defined twice keeps the second definition.
    const collection fonts = parse_text(
        "only { size 16 source first source \"second.png\" size 18 }\n"
        "sizes{source a size 1}\n"
        "twice { source \"old\" size 1 } twice { source \"new\" size 2 }\n");
    font_info *only = font_named(fonts, "only");
    ASSERT_NE(only, nullptr);
    EXPECT_STREQ(only->source, "second.png");
    EXPECT_EQ(only->size, 18);
    EXPECT_EQ(only->num_glyphs, 0);
    EXPECT_NE(font_named(fonts, "sizes"), nullptr);
    EXPECT_STREQ(font_named(fonts, "twice")->source, "new");
}

TEST(Fontdef, OnlyMinusOneMarksAMissingSize) {
    for (int size : {-2, 0, 1}) {
        const collection fonts =
            parse_text("f { source s size " + std::to_string(size) + " }");
        ASSERT_NE(font_named(fonts, "f"), nullptr) << size;
        EXPECT_EQ(font_named(fonts, "f")->size, size);
    }
    // A size of -1 written in the file cannot be told from a size never given, so it gets the
    // message for a missing one, while -2 and 0 pass as ordinary values.
    EXPECT_EQ(failure_of("f { source s size -1 }"), "font missing size?");
}

TEST(Fontdef, HighCharacterCodeIsNegative) {
    const collection fonts = parse_text("f { source s size 1 glyph \"\xe9\" 1 1 0 0 1 0 0 0 0 }");
    // Byte 0xe9 is 233, which as a signed 8-bit value is 233 - 256 = -23. The cast makes the
    // expected value -23 even where plain char is unsigned.
    EXPECT_EQ(font_named(fonts, "f")->glyphs[0].code, static_cast<int8_t>('\xe9'));
}

TEST(Fontdef, CollectionKeepsEarlierFilesAndTheLaterDuplicateWins) {
    scratch_dir dir;
    write_file(dir.file("a.fontdef"), "one { source \"a\" size 1 } same { source \"a\" size 1 }");
    write_file(dir.file("b.fontdef"), "same { source \"b\" size 2 }");
    const collection fonts = new_collection();
    // Both files go into one collection: "one" must survive the second parse, while "same" is
    // replaced by the definition from b.fontdef.
    fontdef_parse_file(fonts.get(), dir.file("a.fontdef").c_str());
    fontdef_parse_file(fonts.get(), dir.file("b.fontdef").c_str());
    EXPECT_NE(font_named(fonts, "one"), nullptr);
    EXPECT_STREQ(font_named(fonts, "same")->source, "b");
}

TEST(Fontdef, CrLfReadsLikeLfEvenInsideAString) {
    const collection fonts = parse_text("f {\r\n source \"a\r\nb\"\r\n size 3\r\n}\r\n");
    ASSERT_NE(font_named(fonts, "f"), nullptr);
    EXPECT_STREQ(font_named(fonts, "f")->source, "a\nb");
    EXPECT_EQ(font_named(fonts, "f")->size, 3);
    EXPECT_EQ(failure_of("f {\r\n source \"s\"\r\n size 3\r\n glyph\r\n}\r\n"),
              "error on line 5: syntax error");
}

TEST(Fontdef, LoneCarriageReturnIsAnInvalidCharacter) {
    struct {
        const char *text;
        int line;
    } cases[] = {
        {"f { source s size\r3 }", 1},
        {"f {\n source s\r\r\n size 3 }", 2}, // only the one before the line feed goes
        {"\rf { source s size 3 }", 1},
        {"f { source s size 3 }\n\n\r", 3},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.text);
        // The parser prints the offending character to standard output before it fails, so
        // capturing has to start before the parse and is renewed for each case.
        testing::internal::CaptureStdout();
        const std::string message = failure_of(c.text);
        EXPECT_EQ(testing::internal::GetCapturedStdout(), "invalid char '\r'\n");
        EXPECT_EQ(message, "error on line " + std::to_string(c.line) + ": invalid character");
    }
    // Inside a string it is a character like any other.
    const collection fonts = parse_text("f { source \"a\rb\" size 1 }");
    EXPECT_STREQ(font_named(fonts, "f")->source, "a\rb");
}

TEST(Fontdef, Errors) {
    // Each text breaks one rule. In the third, the later size -1 overwrites 3 and so counts as
    // missing. A minus sign apart from its digits is an invalid character, whereas 12ab fails only
    // as syntax, since its characters are all legal.
    struct {
        const char *text;
        const char *message;
    } cases[] = {
        {"f { size 3 }", "font missing source?"},
        {"f { source \"s\" }", "font missing size?"},
        {"f { size 3 size -1 source \"s\" }", "font missing size?"},
        {"f { }", "error on line 1: syntax error"},
        {"f { source \"s\" size 3", "error on line 1: syntax error"},
        {"size 3", "error on line 1: syntax error"},
        {"glyph { source \"s\" size 3 }", "error on line 1: syntax error"},
        {"f { source 12 size 3 }", "error on line 1: syntax error"},
        {"f { source s size \"3\" }", "error on line 1: syntax error"},
        // nine values: reported at the token after the short line
        {"f { source s size 3\n glyph 65 1 2 3 4 5 6 7 8\n\n glyph 66 1 2 3 4 5 6 7 8 9 }",
         "error on line 4: syntax error"},
        {"f { source s size 3\n glyph 65 1 2 3 4 5 6 7 8 9 10 }", "error on line 2: syntax error"},
        // newlines inside a string do not count
        {"f { source \"a\nb\nc\" size }", "error on line 1: syntax error"},
        {"f { source s\n\n size 3. }", "error on line 3: invalid character"},
        {"f { source s size - 3 }", "error on line 1: invalid character"},
        {"f { source s size 12ab }", "error on line 1: syntax error"},
        {"sizes { source s size 1 } size", "error on line 1: syntax error"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(failure_of(c.text), c.message) << c.text;
}

TEST(Fontdef, InvalidCharacterIsPrintedFirst) {
    testing::internal::CaptureStdout();
    const std::string message = failure_of("# a\n\nf ( source s size 1 }");
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "invalid char '('\n");
    EXPECT_EQ(message, "error on line 3: invalid character");
}

// The text has two faults, and the message shows which is met first; a parser that read one token
// ahead before building the font would report an invalid character instead.
TEST(Fontdef, FontIsBuiltBeforeTheNextTokenIsRead) {
    // The missing source is found at the closing brace, before the bad character after it.
    EXPECT_EQ(failure_of("f { size 1 } ."), "font missing source?");
}

TEST(Fontdef, MissingFile) {
    const collection fonts = new_collection();
    // The tail of the message is the system's text for a file that does not exist, so the expected
    // string depends on the platform's wording.
    EXPECT_EQ(fatal_message_of([&] { fontdef_parse_file(fonts.get(), "/nonexistent/x.fontdef"); }),
              "could not open `/nonexistent/x.fontdef': No such file or directory");
}
