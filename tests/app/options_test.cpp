/*
 * Checks the options file as a round trip: text is parsed into an options_record, a record is
 * written out as text, and unusable values are replaced. Reading and range checking are separate
 * steps, so a value such as -1 passes through the reader unchanged and only options_sanitize puts
 * the default in its place. The tests give the reader a zeroed record, or one with a marked field,
 * so that whatever a file does not set can be told apart.
 */
#include "app/options.h"

#include "test_support.h"

#include <cstring>

namespace {

// The result of options_read goes out through opened only when a caller asks for it; 1 means the
// file was opened, even if it held nothing.
options_record read_text(const std::string &text, int *opened = nullptr) {
    scratch_dir dir;
    write_file(dir.file("options.txt"), text);
    options_record record{};
    const int result = options_read(&record, dir.file("options.txt").c_str());
    if (opened)
        *opened = result;
    return record;
}

} // namespace

// The 42 is a mark: it must survive, so values set before the call stay in force when there is no
// file.
TEST(Options, MissingFileLeavesRecordUntouched) {
    options_record record{};
    record.resolution = 42;
    EXPECT_EQ(options_read(&record, "/nonexistent/options.txt"), 0);
    EXPECT_EQ(record.resolution, 42);
}

TEST(Options, EmptyFileLeavesEveryFieldZero) {
    int opened = 0;
    const options_record record = read_text("", &opened);
    EXPECT_EQ(opened, 1);
    options_record zero{};
    EXPECT_EQ(std::memcmp(&record, &zero, sizeof record), 0);
}

// Spaces separate key and value, a tab does not; keys are case-sensitive, the last duplicate wins,
// and digits before trailing text count, so "3x" gives 3. An expected 0 is the value the record
// started with.
TEST(Options, LineRules) {
    struct {
        const char *text;
        int32_t options_record::*field;
        int32_t expected;
    } cases[] = {
        {"resolution 2 extra\n", &options_record::resolution, 2},
        {"  resolution   2\n", &options_record::resolution, 2},
        {"resolution\t2\n", &options_record::resolution, 0},
        {"resolution\n", &options_record::resolution, 0},
        {"resolution x2\n", &options_record::resolution, 0},
        {"resolution 3x\n", &options_record::resolution, 3},
        {"control-type -1\n", &options_record::control_type, -1},
        {"Resolution 2\n", &options_record::resolution, 0},
        {"water-detail 1\nwater-detail 2\n", &options_record::water_detail, 2},
        {"fullscreen-enabled 1\r\n", &options_record::fullscreen_enabled, 1},
        {"unknown 5\nfullscreen-enabled 7", &options_record::fullscreen_enabled, 7},
    };
    for (const auto &c : cases) {
        const options_record record = read_text(c.text);
        EXPECT_EQ(record.*c.field, c.expected) << c.text;
    }
}

TEST(Options, ArrayKeysReachTheirEntries) {
    const options_record record = read_text("pad-keysyms-7 300\npad-sticks-0 13\n");
    EXPECT_EQ(record.pad_keysyms[7], 300);
    EXPECT_EQ(record.pad_keysyms[6], 0);
    EXPECT_EQ(record.pad_sticks[0], 13);
}

// A stick number is twice the axis, plus one for its negative direction: pad-sticks-0 is 3, axis 1
// pushed negative, which is up.
TEST(Options, DefaultsWriteInKeyTableOrder) {
    options_record record{};
    options_set_defaults(&record);
    scratch_dir dir;
    options_write(&record, dir.file("options.txt").c_str());
    EXPECT_EQ(read_file(dir.file("options.txt")),
              "control-type 1\n"
              "pad-keysyms-0 119\npad-keysyms-1 115\npad-keysyms-2 97\npad-keysyms-3 100\n"
              "pad-keysyms-4 273\npad-keysyms-5 274\npad-keysyms-6 276\npad-keysyms-7 275\n"
              "pad-sticks-0 3\npad-sticks-1 2\npad-sticks-2 1\npad-sticks-3 0\n"
              "pad-sticks-4 9\npad-sticks-5 8\npad-sticks-6 7\npad-sticks-7 6\n"
              "fullscreen-enabled 1\nresolution 1\nwater-detail 2\n");
}

TEST(Options, WrittenFileReadsBackExactly) {
    options_record record{};
    record.control_type = 2;
    // Different values in each entry make a swapped or shifted index show up in the comparison.
    for (int i = 0; i < NUM_CONTROLS; i++) {
        record.pad_keysyms[i] = 100 + i;
        record.pad_sticks[i] = 13 - i;
    }
    record.fullscreen_enabled = 0;
    record.resolution = 2;
    record.water_detail = 1;
    scratch_dir dir;
    options_write(&record, dir.file("options.txt").c_str());
    options_record back{};
    ASSERT_EQ(options_read(&back, dir.file("options.txt").c_str()), 1);
    EXPECT_EQ(std::memcmp(&record, &back, sizeof record), 0);
}

TEST(Options, UnwritableFileIsFatal) {
    options_record record{};
    const std::string message =
        fatal_message_of([&] { options_write(&record, "/nonexistent/dir/options.txt"); });
    EXPECT_EQ(message, "failed to open /nonexistent/dir/options.txt: No such file or directory\n");
}

// Keysyms are usable up to 322 and sticks from -1 to 13. A bad entry takes the default of its own
// index: stick 2 goes from 14 to 1, stick 5 from -2 to 8. Water detail keeps its 1 although the
// default is 2.
TEST(Options, SanitizeReplacesOnlyUnusableValues) {
    options_record record{};
    record.control_type = -1;
    record.resolution = 3;
    record.water_detail = 1;
    record.pad_keysyms[0] = 323;
    record.pad_keysyms[1] = 322;
    record.pad_sticks[2] = 14;
    record.pad_sticks[3] = 13;
    record.pad_sticks[4] = -1; // left without a direction in the options menu
    record.pad_sticks[5] = -2;
    options_sanitize(&record);
    EXPECT_EQ(record.control_type, 1);
    EXPECT_EQ(record.resolution, 1);
    EXPECT_EQ(record.water_detail, 1);
    EXPECT_EQ(record.pad_keysyms[0], 119);
    EXPECT_EQ(record.pad_keysyms[1], 322);
    EXPECT_EQ(record.pad_sticks[2], 1);
    EXPECT_EQ(record.pad_sticks[3], 13);
    EXPECT_EQ(record.pad_sticks[4], -1);
    EXPECT_EQ(record.pad_sticks[5], 8);
}
