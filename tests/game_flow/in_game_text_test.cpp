/*
 * Exercises the fixed pool of in-game texts: taking slots, ageing, splitting into lines, and
 * saving and restoring. The pool is global and outlives each test, so the tests that add texts
 * clear it first and can then count on the first text landing in slot 0. The restore tests work on
 * raw bytes, which ties them to a layout of a four-byte count followed by 140 bytes a slot.
 */
#include "simulation/game/in_game_text.h"

#include "game_flow_support.h"
#include "test_support.h"
#include "rendering/text/font_render.h"

#include <cstring>
#include <string>
#include <vector>

namespace {

constexpr float WHITE[4] = {1, 1, 1, 1};

int used_count() {
    int n = 0;
    for (const in_game_text &t : in_game_texts)
        n += t.used ? 1 : 0;
    return n;
}

} // namespace

TEST(InGameText, PoolOfSixtyFourDropsTheNext) {
    texts_clear();
    for (int i = 0; i < 64; i++)
        text_add({0, 0}, WHITE, 1.f, 100, "%d", i);
    EXPECT_EQ(used_count(), 64);
    // Each text is its own slot number, so slot 63 reads "63"; the byte comparison shows that the
    // refused text did not overwrite the last slot.
    const in_game_text before = in_game_texts[63];
    text_add({5, 5}, WHITE, 1.f, 100, "dropped");
    EXPECT_EQ(std::memcmp(&before, &in_game_texts[63], sizeof before), 0);
    EXPECT_STREQ(in_game_texts[63].lines[0], "63");
    // A freed slot is taken again, lowest first.
    in_game_texts[7].used = 0;
    text_add({5, 5}, WHITE, 1.f, 100, "again");
    EXPECT_STREQ(in_game_texts[7].lines[0], "again");
}

TEST(InGameText, LifetimeCountsUpdates) {
    texts_clear();
    text_add({0, 0}, WHITE, 1.f, 15, "x");
    // With a lifetime of 15, the fourteenth update leaves the text at age 14 and the fifteenth
    // frees its slot.
    for (int i = 0; i < 14; i++)
        texts_update();
    EXPECT_EQ(in_game_texts[0].used, 1);
    EXPECT_EQ(in_game_texts[0].age, 14);
    texts_update();
    EXPECT_EQ(in_game_texts[0].used, 0);
}

TEST(InGameText, Lines) {
    // Empty lines are dropped wherever they stand, a fourth line is ignored, and a line of 40
    // characters is cut to 29.
    struct {
        const char *text;
        std::vector<std::string> lines;
    } cases[] = {
        {"EXTRA\nCANNON", {"EXTRA", "CANNON"}},
        {"\n\nleading", {"leading"}},
        {"a\n\nb\n", {"a", "b"}},
        {"one\ntwo\nthree\nfour", {"one", "two", "three"}},
        {"0123456789012345678901234567890123456789", {"01234567890123456789012345678"}},
    };
    for (const auto &c : cases) {
        texts_clear();
        text_add({0, 0}, WHITE, 1.f, 10, "%s", c.text);
        const in_game_text &t = in_game_texts[0];
        ASSERT_EQ(t.num_lines, static_cast<int>(c.lines.size())) << c.text;
        int widest = 0;
        for (int i = 0; i < t.num_lines; i++) {
            EXPECT_EQ(t.lines[i], c.lines[i]);
            // Measured over the lines that were kept, so text cut off or dropped adds nothing to
            // the width.
            widest = std::max(widest, font_text_width(font_medium, "%s", c.lines[i].c_str()));
        }
        EXPECT_EQ(t.max_width, widest);
    }
}

TEST(InGameText, DumpAndRestore) {
    texts_clear();
    text_add({1, 2}, WHITE, 1.5f, 30, "one");
    text_add({3, 4}, WHITE, 1.f, 30, "two");
    text_add({5, 6}, WHITE, 1.f, 30, "three");
    in_game_texts[1].used = 0; // a hole: the dump packs used slots
    texts_update();
    char *data = nullptr;
    size_t size = 0;
    FILE *memory = open_memstream(&data, &size);
    texts_dump(memory);
    // The stream sets data and size only when flushed or closed, so neither may be read earlier.
    // The buffer then belongs to the test, which frees it at the end.
    std::fclose(memory);
    ASSERT_EQ(size, 4u + 2 * 140); // a count, then each used slot's 140 bytes

    texts_clear();
    // Every slot is filled with junk so that the count of 2 below proves the restore also empties
    // the slots it does not load.
    for (int i = 0; i < 64; i++)
        text_add({0, 0}, WHITE, 1.f, 10, "junk");
    EXPECT_EQ(texts_restore(reinterpret_cast<const uint8_t *>(data)), static_cast<int>(size));
    EXPECT_EQ(used_count(), 2);
    EXPECT_STREQ(in_game_texts[0].lines[0], "one");
    EXPECT_FLOAT_EQ(in_game_texts[0].scale, 1.5f);
    EXPECT_EQ(in_game_texts[0].age, 1);
    // This text was in slot 2 when dumped; the hole before it closed up, so it returns in slot 1.
    EXPECT_STREQ(in_game_texts[1].lines[0], "three");
    EXPECT_FLOAT_EQ(in_game_texts[1].x, 5.f);
    free(data);
}

TEST(InGameText, RestoreRefusesAFullPoolCount) {
    // The vector starts zeroed and only the count is written, so each record reads as an unused
    // slot.
    std::vector<uint8_t> section(4 + 64 * 140);
    int32_t count = 64;
    std::memcpy(section.data(), &count, sizeof count);
    EXPECT_EQ(fatal_message_of([&] { texts_restore(section.data()); }), "count < MAX_IN_GAME_TEXTS");
    // One fewer is a full restore of free slots.
    count = 63;
    std::memcpy(section.data(), &count, sizeof count);
    EXPECT_EQ(texts_restore(section.data()), 4 + 63 * 140);
    EXPECT_EQ(used_count(), 0);
}
