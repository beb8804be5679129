/*
 * Checks how the options record goes to and from its text file: reading, writing, sanitising and
 * loading. Helpers write a given text to a scratch folder and return the record it yields,
 * starting from a record filled with a marker value so that fields left alone stand out. The
 * Options tests take options_read, options_write and options_sanitize separately. The OptionsLoad
 * tests check options_load, which also fills in defaults and settles keys claimed by two controls.
 * The defaults those tests expect are spelled out as literal text in the write-order test, so a
 * changed default has to be changed in several places here.
 */
#include "core/options.h"

#include "core/display.h"
#include "test_support.h"

#include <cstring>
#include <vector>

namespace {

// What every persisted field holds before a read, so that a line that is
// skipped shows as a field left alone rather than as 0.
constexpr int32_t UNTOUCHED = 77;

// The empty braces zero the record first, so a field not named in the assignments below starts at
// 0 instead of 77.
options_record marked_record() {
    options_record record{};
    record.control_type = record.fullscreen_enabled = record.resolution = record.water_detail =
        record.mode_width = record.mode_height = record.music_volume = record.effects_volume =
            record.window_width = record.window_height = record.pause_when_unfocused =
                record.pad_rumble = UNTOUCHED;
    // Each array has eight entries, one key and one pad direction per control.
    for (int i = 0; i < 8; i++)
        record.pad_keysyms[i] = record.pad_sticks[i] = UNTOUCHED;
    return record;
}

// Runs options_read alone, so a key the text lacks is not given its default and its field keeps
// the marker. Pass opened to get the return value too: 1 when the file was there, even if empty,
// and 0 when it was not.
options_record read_text(const std::string &text, int *opened = nullptr) {
    scratch_dir dir;
    write_file(dir.file("options.txt"), text);
    options_record record = marked_record();
    const int result = options_read(&record, dir.file("options.txt").c_str());
    if (opened)
        *opened = result;
    return record;
}

} // namespace

// Reading over a record must not clear it when there is no file: the 0 returned is the only sign,
// and 42 has to survive.
TEST(Options, MissingFileLeavesRecordUntouched) {
    options_record record{};
    record.resolution = 42;
    EXPECT_EQ(options_read(&record, "/nonexistent/options.txt"), 0);
    EXPECT_EQ(record.resolution, 42);
}

TEST(Options, EmptyFileLeavesEveryFieldAsItWas) {
    // Start-up reads into a zeroed record, so an empty file leaves every field 0.
    int opened = 0;
    const options_record record = read_text("", &opened);
    EXPECT_EQ(opened, 1);
    const options_record before = marked_record();
    // Comparing the raw bytes covers the whole record, including fields this test never names, so
    // a stray write to one of them fails it as well.
    EXPECT_EQ(std::memcmp(&record, &before, sizeof record), 0);
}

// Each case is a whole file and the one field to look at; 77 as the expected value means the line
// was skipped. Names must match exactly, in case and in length, with spaces and not a tab before
// the number. Text after the digits is ignored, so "3x" gives 3, but a line without digits is
// skipped. When a key comes twice the later line wins, and the last line needs no line end.
TEST(Options, LineRules) {
    struct {
        const char *text;
        // A pointer to a member lets one table check different fields; record.*c.field below picks
        // the field out of the record just read.
        int32_t options_record::*field;
        int32_t expected;
    } cases[] = {
        {"resolution 2 extra\n", &options_record::resolution, 2},
        {"  resolution   2\n", &options_record::resolution, 2},
        {"resolution 0\n", &options_record::resolution, 0},
        {"resolution\t2\n", &options_record::resolution, 77}, // skipped
        {"resolution\n", &options_record::resolution, 77},
        {"resolution x2\n", &options_record::resolution, 77},
        {"resolution -\n", &options_record::resolution, 77},
        {"resolution 3x\n", &options_record::resolution, 3},
        {"control-type -1\n", &options_record::control_type, -1},
        {"Resolution 2\n", &options_record::resolution, 77},
        {"resolutions 2\n", &options_record::resolution, 77},
        {"water-detail 1\nwater-detail 2\n", &options_record::water_detail, 2},
        {"fullscreen-enabled 1\r\n", &options_record::fullscreen_enabled, 1},
        {"unknown 5\nfullscreen-enabled 7", &options_record::fullscreen_enabled, 7},
        // A number beyond an int is a malformed line, not a wrapped value.
        {"resolution 4294967297\n", &options_record::resolution, 77},
        {"resolution 2147483648\n", &options_record::resolution, 77},
        {"resolution -2147483649\n", &options_record::resolution, 77},
        {"resolution 99999999999999999999\n", &options_record::resolution, 77},
        {"resolution 2147483647\n", &options_record::resolution, 2147483647},
        {"resolution -2147483648\n", &options_record::resolution, -2147483647 - 1},
        {"mode-width 1920\n", &options_record::mode_width, 1920},
        {"mode-height 1080\n", &options_record::mode_height, 1080},
        {"music-volume 3\n", &options_record::music_volume, 3},
        {"effects-volume 0\n", &options_record::effects_volume, 0},
        {"render-scale 75\n", &options_record::render_scale, 75},
        {"save-replays 0\n", &options_record::save_replays, 0},
    };
    for (const auto &c : cases) {
        const options_record record = read_text(c.text);
        EXPECT_EQ(record.*c.field, c.expected) << c.text;
    }
}

// The number at the end of the key is the array index. The first and last index are tried, and the
// entry beside each must still hold the marker, which catches an index that is off by one.
TEST(Options, ArrayKeysReachTheirEntries) {
    const options_record record = read_text("pad-keysyms-7 300\npad-sticks-0 13\n");
    EXPECT_EQ(record.pad_keysyms[7], 300);
    EXPECT_EQ(record.pad_keysyms[6], 77);
    EXPECT_EQ(record.pad_sticks[0], 13);
    EXPECT_EQ(record.pad_sticks[1], 77);
}

// The file is compared as one exact text, so this fails when a key is added, renamed or moved, or
// when a default changes. Update the text together with the key table, and DEFAULT_KEYS and
// DEFAULT_STICKS below if the controls change.
TEST(Options, DefaultsWriteInKeyTableOrder) {
    options_record record{};
    options_set_defaults(&record);
    scratch_dir dir;
    // options_write returns an empty string on success and the error message otherwise. ASSERT
    // stops the test here, since the file would not be worth reading after a failure.
    ASSERT_EQ(options_write(&record, dir.file("options.txt").c_str()), "");
    EXPECT_EQ(read_file(dir.file("options.txt")),
              "control-type 1\n"
              "pad-keysyms-0 119\npad-keysyms-1 115\npad-keysyms-2 97\npad-keysyms-3 100\n"
              "pad-keysyms-4 273\npad-keysyms-5 274\npad-keysyms-6 276\npad-keysyms-7 275\n"
              "pad-sticks-0 3\npad-sticks-1 2\npad-sticks-2 1\npad-sticks-3 0\n"
              "pad-sticks-4 9\npad-sticks-5 8\npad-sticks-6 7\npad-sticks-7 6\n"
              "fullscreen-enabled 1\nresolution -1\nwater-detail 2\n"
              "mode-width 0\nmode-height 0\nmusic-volume 10\neffects-volume 10\n"
              "smooth-motion 1\nrender-scale 0\nwindow-width 0\nwindow-height 0\n"
              "pause-when-unfocused 1\nsave-replays 1\npad-rumble 1\n");
}

// Writes a record and reads it into a zeroed one, then compares all bytes. Values that are not the
// defaults are used on purpose: options_read fills in nothing, so a nonzero field that is lost on
// the way comes back as 0 and shows.
TEST(Options, WrittenFileReadsBackExactly) {
    options_record record{};
    record.control_type = 2;
    // Each entry gets a value of its own, keys 100 to 107 and directions 13 down to 6, so two
    // swapped entries cannot pass unnoticed.
    for (int i = 0; i < 8; i++) {
        record.pad_keysyms[i] = 100 + i;
        record.pad_sticks[i] = 13 - i;
    }
    record.fullscreen_enabled = 0;
    record.resolution = -1;
    record.water_detail = 1;
    record.mode_width = 1280;
    record.mode_height = 720;
    record.music_volume = 4;
    record.effects_volume = 0;
    record.render_scale = 50;
    record.window_width = 1200;
    record.window_height = 900;
    record.pause_when_unfocused = 0;
    record.pad_rumble = 0;
    scratch_dir dir;
    ASSERT_EQ(options_write(&record, dir.file("options.txt").c_str()), "");
    options_record back{};
    ASSERT_EQ(options_read(&back, dir.file("options.txt").c_str()), 1);
    EXPECT_EQ(std::memcmp(&record, &back, sizeof record), 0);
}

// The folder is missing, so opening fails for any user, whatever their permissions. The message
// ends in a line break, which callers can count on when they print it.
TEST(Options, AnUnwritableFileIsReportedWithItsNameAndTheSystemsError) {
    options_record record{};
    EXPECT_EQ(options_write(&record, "/nonexistent/dir/options.txt"),
              "failed to open /nonexistent/dir/options.txt: No such file or directory\n");
}

// Puts values just inside and just outside the limits next to each other. A bad entry takes the
// default of its own index, not one shared default: direction 14 at index 2 becomes 1, and -2 at
// index 5 becomes 8. The good entries around it stay.
TEST(Options, SanitizeReplacesOnlyUnusableValues) {
    options_record record{};
    record.control_type = -1;
    record.resolution = 3;
    record.water_detail = 1;
    // 323 is one past the highest key accepted and 322, on the next line, is that highest key.
    record.pad_keysyms[0] = 323;
    record.pad_keysyms[1] = 322;
    record.pad_sticks[2] = 14;
    record.pad_sticks[3] = 13;
    // -1 is a valid value here, meaning no direction, so the lower limit lies between it and the
    // -2 below.
    record.pad_sticks[4] = -1; // left without a direction in the options menu
    record.pad_sticks[5] = -2;
    // This width is fine by itself; only the height, one above 16384, is out of range. Both must
    // still be reset together, as checked below.
    record.mode_width = 1920;
    record.mode_height = 16385;
    record.music_volume = 11;
    record.effects_volume = -1;
    record.render_scale = 60; // between the scales on offer
    record.window_width = 1200;
    record.window_height = -900;
    record.pause_when_unfocused = 2;
    record.save_replays = 2;
    record.pad_rumble = -1;
    options_sanitize(&record);
    EXPECT_EQ(record.control_type, 1);
    EXPECT_EQ(record.resolution, -1); // the default: the desktop's size
    EXPECT_EQ(record.water_detail, 1);
    EXPECT_EQ(record.pad_keysyms[0], 119);
    EXPECT_EQ(record.pad_keysyms[1], 322);
    EXPECT_EQ(record.pad_sticks[2], 1);
    EXPECT_EQ(record.pad_sticks[3], 13);
    EXPECT_EQ(record.pad_sticks[4], -1);
    EXPECT_EQ(record.pad_sticks[5], 8);
    // A broken size asks for the desktop's as a whole, not half of it.
    EXPECT_EQ(record.mode_width, 0);
    EXPECT_EQ(record.mode_height, 0);
    EXPECT_EQ(record.music_volume, 10);
    EXPECT_EQ(record.effects_volume, 10);
    EXPECT_EQ(record.render_scale, 0); // Auto
    // A broken window size: the resolution's size, as in a file without one.
    EXPECT_EQ(record.window_width, 0);
    EXPECT_EQ(record.window_height, 0);
    EXPECT_EQ(record.pause_when_unfocused, 1);
    EXPECT_EQ(record.save_replays, 1);
    EXPECT_EQ(record.pad_rumble, 1);

    // What a player can choose stays as it is.
    options_record kept{};
    // These values sit on the edges of what is allowed, such as 16384 for a size and 0 and 10 for
    // a volume. A limit that is made stricter by one fails here, while one that is made looser
    // fails in the first half.
    kept.resolution = -1;
    kept.mode_width = 16384;
    kept.mode_height = 1;
    kept.music_volume = 0;
    kept.effects_volume = 10;
    kept.water_detail = 2;
    kept.render_scale = 50;
    kept.window_width = 16384;
    kept.window_height = 240;
    kept.pause_when_unfocused = 0;
    kept.pad_rumble = 0;
    options_sanitize(&kept);
    EXPECT_EQ(kept.resolution, -1);
    EXPECT_EQ(kept.mode_width, 16384);
    EXPECT_EQ(kept.mode_height, 1);
    EXPECT_EQ(kept.music_volume, 0);
    EXPECT_EQ(kept.effects_volume, 10);
    EXPECT_EQ(kept.render_scale, 50);
    EXPECT_EQ(kept.window_width, 16384);
    EXPECT_EQ(kept.window_height, 240);
    EXPECT_EQ(kept.pause_when_unfocused, 0);
    EXPECT_EQ(kept.pad_rumble, 0);
}

namespace {

// Like read_text, but through options_load, which goes on to fill in defaults and repair values.
// Since the record starts out marked, a 77 in the result would mean that a field got neither the
// file's value nor its default.
options_record load_text(const std::string &text) {
    scratch_dir dir;
    write_file(dir.file("options.txt"), text);
    options_record record = marked_record();
    options_load(&record, dir.file("options.txt").c_str());
    return record;
}

// Holds copies of the two arrays as vectors, because those compare by content and a failed check
// prints all eight entries.
struct controls {
    std::vector<int32_t> keys, sticks;
};

controls controls_of(const options_record &r) {
    return {std::vector<int32_t>(r.pad_keysyms, r.pad_keysyms + 8),
            std::vector<int32_t>(r.pad_sticks, r.pad_sticks + 8)};
}

// Ordered by control, with Move Up at index 0 and Move Down at index 1. They must agree with
// options_set_defaults, and the cases below repeat them with single entries changed.
const std::vector<int32_t> DEFAULT_KEYS = {119, 115, 97, 100, 273, 274, 276, 275};
const std::vector<int32_t> DEFAULT_STICKS = {3, 2, 1, 0, 9, 8, 7, 6};

} // namespace

// The marked record shows that loading replaces what was there before. Without a file the result
// has to equal options_set_defaults byte for byte.
TEST(OptionsLoad, WithoutAFileEverythingTakesItsDefault) {
    options_record record = marked_record();
    options_load(&record, "/nonexistent/options.txt");
    options_record defaults{};
    options_set_defaults(&defaults);
    EXPECT_EQ(std::memcmp(&record, &defaults, sizeof record), 0);
}

// A hand-edited file, or one cut short by a full disk: what it has is kept,
// what it lacks takes its default, never 0.
TEST(OptionsLoad, KeysTheFileLacksTakeTheirDefaultsAndItsOwnValuesStay) {
    // Both values given are 0 while their defaults are 1, so this tells a key that is present with
    // 0 from a key that is absent.
    const options_record record = load_text("control-type 0\nfullscreen-enabled 0\n");
    EXPECT_EQ(record.control_type, 0);
    EXPECT_EQ(record.fullscreen_enabled, 0);
    EXPECT_EQ(record.resolution, -1);
    EXPECT_EQ(record.mode_width, 0);
    EXPECT_EQ(record.mode_height, 0);
    EXPECT_EQ(record.water_detail, 2);
    EXPECT_EQ(record.music_volume, 10);
    EXPECT_EQ(record.effects_volume, 10);
    EXPECT_EQ(controls_of(record).keys, DEFAULT_KEYS);
    EXPECT_EQ(controls_of(record).sticks, DEFAULT_STICKS);

    const options_record empty = load_text("");
    EXPECT_EQ(empty.control_type, 1);
    EXPECT_EQ(controls_of(empty).keys, DEFAULT_KEYS);
}

// A file written before the mode and volume keys existed loads as it did,
// at full volume.
TEST(OptionsLoad, AFileFromBeforeTheModeAndVolumeKeysKeepsItsResolution) {
    // Builds the older file with each key it had at the time. Resolution 2 differs from the
    // default of -1, so a load that dropped the choice would show.
    std::string text = "control-type 1\n";
    for (int i = 0; i < 8; i++)
        text += "pad-keysyms-" + std::to_string(i) + " " + std::to_string(DEFAULT_KEYS[i]) + "\n";
    for (int i = 0; i < 8; i++)
        text += "pad-sticks-" + std::to_string(i) + " " + std::to_string(DEFAULT_STICKS[i]) + "\n";
    text += "fullscreen-enabled 0\nresolution 2\nwater-detail 1\n";
    const options_record record = load_text(text);
    EXPECT_EQ(record.resolution, 2);
    EXPECT_EQ(record.fullscreen_enabled, 0);
    EXPECT_EQ(record.water_detail, 1);
    EXPECT_EQ(record.music_volume, 10);
    EXPECT_EQ(record.effects_volume, 10);
}

// After loading, a key or pad direction belongs to one control at most, as
// the options menu keeps it: the file's own choice wins over a default, and
// of two choices in the file the later control keeps it.
TEST(OptionsLoad, EachKeyAndPadDirectionEndsOnOneControl) {
    // A control that loses its key gets 0, and one that loses its direction gets -1, because 0 is
    // a real direction. In the first case the file gives 119 to control 1 while control 0 falls
    // back to its default, also 119; the file's choice wins and control 0 ends at 0. With 120 on
    // controls 3 and 6 the later one, 6, keeps it. The 0 and -1 themselves may repeat, as the last
    // case shows.
    struct {
        const char *what;
        const char *text;
        std::vector<int32_t> keys, sticks;
    } cases[] = {
        {"Move Down set to W, Move Up's key unusable and so W by default",
         "pad-keysyms-0 400\npad-keysyms-1 119\n",
         {0, 119, 97, 100, 273, 274, 276, 275},
         DEFAULT_STICKS},
        {"Move Down set to W, Move Up's key missing",
         "pad-keysyms-1 119\n",
         {0, 119, 97, 100, 273, 274, 276, 275},
         DEFAULT_STICKS},
        {"a key symbol beyond an int, read as its default and not as 1",
         "pad-keysyms-2 4294967297\n", DEFAULT_KEYS, DEFAULT_STICKS},
        {"one key twice in the file",
         "pad-keysyms-3 120\npad-keysyms-6 120\n",
         {119, 115, 97, 0, 273, 274, 120, 275},
         DEFAULT_STICKS},
        {"a pad direction taken from a default",
         "pad-sticks-4 3\n",
         DEFAULT_KEYS,
         {-1, 2, 1, 0, 3, 8, 7, 6}},
        {"controls left without a key or direction stay so",
         "pad-keysyms-0 0\npad-keysyms-1 0\npad-sticks-2 -1\npad-sticks-3 -1\n",
         {0, 0, 97, 100, 273, 274, 276, 275},
         {3, 2, -1, -1, 9, 8, 7, 6}},
    };
    for (const auto &c : cases) {
        // Adds the case's description to any failure reported inside this pass of the loop.
        SCOPED_TRACE(c.what);
        const controls got = controls_of(load_text(c.text));
        EXPECT_EQ(got.keys, c.keys);
        EXPECT_EQ(got.sticks, c.sticks);
    }
}

// Files as the game wrote them before it ran on SDL 2 (its key numbers
// are SDL 1.2's key symbols): the same key bindings and display choices.
TEST(OptionsLoad, AFileWrittenBeforeSdl2KeepsItsKeysAndDisplay) {
    // The screen set below is state shared by the whole test program. The destructor clears it at
    // the end of the test, also when a check leaves early, so later tests do not see these sizes.
    struct screen_guard {
        ~screen_guard() { display_set_screen({}, {0, 0}); }
    } guard;
    // Must come before the display functions are asked below: they are handed only the record and
    // take the screen's sizes from here.
    display_set_screen({{1920, 1080}, {1280, 720}, {1024, 768}, {800, 600}}, {1920, 1080});

    options_record window = marked_record();
    options_load(&window, fixture_path("options/before-sdl2-window.txt").c_str());
    EXPECT_EQ(window.control_type, 0);
    // Keypad 8, 5, 4 and 6 to move, F1, right shift, Insert and Delete to fire.
    EXPECT_EQ(controls_of(window).keys,
              (std::vector<int32_t>{264, 261, 260, 262, 282, 303, 277, 127}));
    EXPECT_EQ(controls_of(window).sticks, (std::vector<int32_t>{1, 0, 3, 2, 7, 6, 9, 8}));
    EXPECT_EQ(window.fullscreen_enabled, 0);
    // The resulting size is checked instead of the stored number, since what counts for the player
    // is that the window comes out as large as before.
    EXPECT_EQ(display_window_size(&window), (display_size{1024, 768}));
    EXPECT_EQ(window.water_detail, 1);
    EXPECT_EQ(window.music_volume, 6);
    EXPECT_EQ(window.effects_volume, 3);
    EXPECT_EQ(window.smooth_motion, 0);
    EXPECT_EQ(window.pause_when_unfocused, 1);
    EXPECT_EQ(window.pad_rumble, 1); // a file from before the pad could rumble

    // A second, freshly marked record, so nothing from the windowed file can carry over into this
    // one.
    options_record full = marked_record();
    options_load(&full, fixture_path("options/before-sdl2-full-screen.txt").c_str());
    EXPECT_EQ(full.control_type, 1);
    EXPECT_EQ(controls_of(full).keys, DEFAULT_KEYS);
    EXPECT_EQ(controls_of(full).sticks, DEFAULT_STICKS);
    EXPECT_EQ(full.fullscreen_enabled, 1);
    EXPECT_EQ(display_size_of(&full), (display_size{1280, 720}));
    EXPECT_EQ(full.smooth_motion, 1);
}
