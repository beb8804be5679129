/*
 * Checks how level files are parsed and validated, how start-up loads the pair of them, and
 * whether the shipped levels keep geometric rules that the loader leaves unchecked. Most cases
 * write a short text to a scratch folder, load it, and either read back the waves, arenas and
 * events or compare the fatal message. Tests of a single file own their level through level_ptr.
 * The start-up tests fill the global levels array instead and release it with levels_free, so that
 * nothing carries over to the next test.
 */
#include "simulation/game/levels.h"

#include "test_support.h"
#include "util/list.h"

#include <cmath>
#include <memory>
#include <set>

namespace {

// Lets unique_ptr release a level through level_free instead of delete. It is not called for a
// null pointer, so a file without waves needs no special care.
struct level_deleter {
    void operator()(level *l) const { level_free(l); }
};
using level_ptr = std::unique_ptr<level, level_deleter>;

// Loads a text as a level file. The result is null when the text holds no wave, so tests that
// expect one check it first. The scratch folder object ends with this call, so the level has to
// stand on its own once level_load returns.
level_ptr load_text(const std::string &text) {
    scratch_dir dir;
    write_file(dir.file("level-0.txt"), text);
    return level_ptr(level_load(dir.file("level-0.txt").c_str()));
}

// The message a level file fails with; the file is named level-0.txt.
std::string failure_of(const std::string &text) {
    scratch_dir dir;
    write_file(dir.file("level-0.txt"), text);
    // Loading by bare name from inside the folder keeps the random scratch path out of the
    // message, so the expected texts can be fixed strings.
    return fatal_message_of(
        [&] { in_directory(dir.path, [] { level_free(level_load("level-0.txt")); }); });
}

// The list stores untyped data, hence the cast. Events keep their file order and index counts from
// 0; it must be below the list's count.
const event *event_at(const wave *w, int index) {
    return static_cast<const event *>(list_nth(w->events, index));
}

// A wave that passes every load check, around the given events.
std::string wave_with(const std::string &events) {
    // The arena is a counter-clockwise square of four walls, so wall numbers 0 to 3 all exist. No
    // label is given, and the closing line break lets several waves be joined into one file.
    return "wave { max-foes 5 arena { verts [ -5 -5, 5 -5, 5 5, -5 5 ] } events [ " + events +
           " ] }\n";
}

// The two events bring 8 + 6 = 14 foes, more than max-foes, so a mix-up of the two figures would
// show. The comma after the last event is allowed.
const char EXAMPLE[] = "# first wave\n"
                       "wave {\n"
                       "  label first_wave\n"
                       "  max-foes 12\n"
                       "  arena { verts [ -10 -7.5, 10 -7.5, 10 7.5, -10 7.5 ] center 0 30 }\n"
                       "  events [\n"
                       "    circle { foe-type 0 foe-count 8 time 1 radius 4 center 0 0 },\n"
                       "    wall { foe-type 1 foe-count 6 time 60 wall 2 powerup-type 3 },\n"
                       "  ]\n"
                       "}\n";

} // namespace

TEST(Levels, ReadsTheExampleFile) {
    level_ptr l = load_text(EXAMPLE);
    ASSERT_NE(l, nullptr);
    ASSERT_EQ(l->num_waves, 1);
    const wave *w = l->waves[0];
    // The total is summed from the events; the file itself never states it.
    EXPECT_EQ(w->foe_count, 14);
    EXPECT_EQ(w->max_foes, 12);
    EXPECT_STREQ(w->label, "first_wave");
    ASSERT_NE(w->arena, nullptr);
    const arena *a = w->arena;
    ASSERT_EQ(a->num_verts, 4);
    const vec2 corners[4] = {{-10, -7.5f}, {10, -7.5f}, {10, 7.5f}, {-10, 7.5f}};
    for (int i = 0; i < 4; i++) {
        EXPECT_EQ(a->verts[i].x, corners[i].x) << i;
        EXPECT_EQ(a->verts[i].y, corners[i].y) << i;
    }
    EXPECT_EQ(a->center.x, 0.f);
    EXPECT_EQ(a->center.y, 30.f);
    // A file has no say in the border style here; level_load leaves it at 0, and only levels_load
    // gives the second level another.
    EXPECT_EQ(a->border_style, 0);

    ASSERT_EQ(w->events->count, 2);
    const event *circle = event_at(w, 0);
    EXPECT_EQ(circle->kind, EVENT_CIRCLE);
    EXPECT_EQ(circle->foe_type, 0);
    EXPECT_EQ(circle->foe_count, 8);
    EXPECT_EQ(circle->time, 1);
    EXPECT_EQ(circle->radius, 4.f);
    // The center is a pointer so that one given as 0 0 can be told from one left out, which stays
    // null as in the wall event below.
    ASSERT_NE(circle->center, nullptr);
    EXPECT_EQ(circle->center->x, 0.f);
    EXPECT_EQ(circle->center->y, 0.f);
    // Without the property an event carries -1, meaning no power-up, since 0 is a valid type.
    EXPECT_EQ(circle->powerup_type, -1);

    const event *wall = event_at(w, 1);
    EXPECT_EQ(wall->kind, EVENT_WALL);
    EXPECT_EQ(wall->foe_type, 1);
    EXPECT_EQ(wall->foe_count, 6);
    EXPECT_EQ(wall->time, 60);
    EXPECT_EQ(wall->wall, 2);
    EXPECT_EQ(wall->powerup_type, 3);
    EXPECT_EQ(wall->center, nullptr);
    EXPECT_EQ(wall->radius, 0.f);
}

// Empty text, comments and blank lines are no syntax error: the load succeeds but gives null
// rather than a level with zero waves.
TEST(Levels, FileWithoutWavesGivesNoLevel) {
    for (const char *text : {"", "# only a comment\n\n  \t# another\n", "\r\n\r\n"})
        EXPECT_EQ(load_text(text), nullptr) << text;
}

TEST(Levels, WavesInFileOrderWithTheirOwnEvents) {
    level_ptr l = load_text(wave_with("cluster { foe-type 2 foe-count 3 time 5 radius 2 }") +
                            wave_with("circle { foe-count 1 radius 1 }, cluster { foe-count "
                                      "4 radius 1 }, wall { wall 3 foe-count 2 }"));
    ASSERT_EQ(l->num_waves, 2);
    EXPECT_EQ(l->waves[0]->foe_count, 3);
    EXPECT_EQ(event_at(l->waves[0], 0)->kind, EVENT_CLUSTER);
    // 1 + 4 + 2, from this wave's events only; the 3 foes of the first wave are not carried over.
    EXPECT_EQ(l->waves[1]->foe_count, 7);
    EXPECT_EQ(l->waves[1]->events->count, 3);
    EXPECT_EQ(l->waves[0]->label, nullptr);
}

// A repeated property replaces the earlier one as a whole, lists included. Vertices are not
// appended, a second arena drops the first with its center, and a second events list discards the
// earlier events.
TEST(Levels, LaterPropertiesWin) {
    level_ptr l = load_text(
        "wave { label \"one\" max-foes 3 label two max-foes 4\n"
        "  arena { verts [ 0 0, 1 0, 1 1, 0 1, 0 2 ] center 1 2 verts [ -1 -1, 1 -1, 0 1 ] }\n"
        "  events [ circle { radius 1 foe-count 9 } ]\n"
        "  arena { verts [ -2 -2, 2 -2, 2 2, ] center 5 6 center 7 8 }\n"
        "  events [ circle { foe-type 1 foe-type 2 radius 1 radius 2.5 center 1 1 center 3 4 "
        "time 7 time 8 foe-count 1 foe-count 2 powerup-type 1 powerup-type -1 } ]\n"
        "}\n");
    const wave *w = l->waves[0];
    EXPECT_STREQ(w->label, "two");
    EXPECT_EQ(w->max_foes, 4);
    EXPECT_EQ(w->arena->num_verts, 3);
    EXPECT_EQ(w->arena->verts[2].x, 2.f);
    EXPECT_EQ(w->arena->center.x, 7.f);
    EXPECT_EQ(w->arena->center.y, 8.f);
    ASSERT_EQ(w->events->count, 1);
    // The 9 foes of the discarded list must leave the total as well; otherwise it would be 11.
    EXPECT_EQ(w->foe_count, 2);
    const event *e = event_at(w, 0);
    EXPECT_EQ(e->foe_type, 2);
    EXPECT_EQ(e->radius, 2.5f);
    EXPECT_EQ(e->center->x, 3.f);
    EXPECT_EQ(e->center->y, 4.f);
    EXPECT_EQ(e->time, 8);
    // A later -1 takes back the power-up set before it.
    EXPECT_EQ(e->powerup_type, -1);
}

// The number syntax is loose: digits may be missing before or after the point, and an exponent
// without digits counts as none, so 2.5E+ reads as 2.5. Without any digits in front the value is
// 0, as for a lone minus sign, a lone point or E1.
TEST(Levels, AcceptedForms) {
    // Each text replaces the arena's center; the expected value is read back.
    struct {
        const char *center;
        float x, y;
    } cases[] = {
        {"1.5 -.5", 1.5f, -0.5f}, {"3. 1e5", 3.f, 1e5f},   {"- .", 0.f, 0.f},
        {"-. e", 0.f, 0.f},       {"2.5E+ 1e", 2.5f, 1.f}, {"-4 12", -4.f, 12.f},
        {"E1 -1e-1", 0.f, -0.1f}, {"7e-2 0", 0.07f, 0.f},
    };
    for (const auto &c : cases) {
        level_ptr l = load_text(std::string("wave { max-foes 1 arena { verts [ -1 -1, 1 -1, 0 1 ] "
                                            "center ") +
                                c.center + " } events [ circle { radius 1 } ] }");
        ASSERT_NE(l, nullptr) << c.center;
        EXPECT_FLOAT_EQ(l->waves[0]->arena->center.x, c.x) << c.center;
        EXPECT_FLOAT_EQ(l->waves[0]->arena->center.y, c.y) << c.center;
    }
}

// Quotes allow spaces and escaped quotes, and an empty quoted label stays an empty string, unlike
// a missing one, which is null. The text around the label leaves out nearly all spaces, so
// brackets and braces have to separate the words by themselves.
TEST(Levels, LabelsAndIntegerRadius) {
    struct {
        const char *label;
        const char *expected;
    } cases[] = {
        {"\"a quoted \\\"label\\\"\"", "a quoted \"label\""},
        {"bare_label-2", "bare_label-2"},
        {"waves", "waves"}, // a keyword with more name characters is an identifier
        {"\"\"", ""},
    };
    for (const auto &c : cases) {
        level_ptr l = load_text(std::string("wave{label ") + c.label +
                                " max-foes 1 arena{verts[-1 -1,1 -1,0 1]}events[circle{radius "
                                "3}]}");
        ASSERT_NE(l, nullptr) << c.label;
        EXPECT_STREQ(l->waves[0]->label, c.expected);
        // A whole number is accepted where a real one is expected; the reverse is refused, as the
        // syntax errors below show for foe-type 1.5.
        EXPECT_EQ(event_at(l->waves[0], 0)->radius, 3.f);
    }
}

// Time 0 is stored as written and not taken for a missing value.
TEST(Levels, TimeZeroIsKept) {
    level_ptr l = load_text(wave_with("circle { time 0 radius 1 foe-count 2 }"));
    EXPECT_EQ(event_at(l->waves[0], 0)->time, 0);
}

TEST(Levels, SyntaxErrors) {
    // The cases cover empty blocks, which are refused for waves, arenas and events alike, a real
    // number where an integer is needed, and commas that are missing, doubled or put inside a
    // coordinate pair.
    struct {
        std::string text;
        const char *message;
    } cases[] = {
        {"wave { }", "error on line 1: syntax error"},
        {"wave {\n max-foes 1\n events [\n ]\n}", "error on line 4: syntax error"},
        {"wave { arena { verts [ 1, 2 ] } }", "error on line 1: syntax error"},
        {"wave { arena { } }", "error on line 1: syntax error"},
        {"wave { label 12 }", "error on line 1: syntax error"},
        {"wave { label e1 }", "error on line 1: syntax error"}, // e1 is a real
        {"wave { events [ circle { foe-type 1.5 } ] }", "error on line 1: syntax error"},
        {"wave { events [ circle { foe-type -.5 } ] }", "error on line 1: syntax error"},
        {"wave { events [ circle { } ] }", "error on line 1: syntax error"},
        {"wave { events [ circle { radius 1 } circle { radius 1 } ] }",
         "error on line 1: syntax error"},
        {"wave { events [ circle { radius 1 },, ] }", "error on line 1: syntax error"},
        {"wave { events [ square { radius 1 } ] }", "error on line 1: syntax error"},
        {"wave { max-foes }", "error on line 1: syntax error"},
        {"wave { arena { center 1 } }", "error on line 1: syntax error"},
        {"wave { arena { verts [ 0 0 0 ] } }", "error on line 1: syntax error"},
        {"max-foes 3", "error on line 1: syntax error"},
        {"wave", "error on line 1: syntax error"},
        {"wave {\n label a\n\n", "error on line 4: syntax error"},
        {"wave { label \"one\ntwo\nthree\" max-foes x }", "error on line 1: syntax error"},
        {"wave { label \"one\ntwo\"\n max-foes x }", "error on line 2: syntax error"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(failure_of(c.text), c.message) << c.text;
}

// The closing brace alone is enough to end the wave and run its check, so the message is about the
// events and not about the bad character behind it.
TEST(Levels, WaveIsCheckedBeforeTheNextTokenIsRead) {
    testing::internal::CaptureStdout();
    EXPECT_EQ(failure_of("# comment\n\nwave { label a } $"), "wave missing events?");
    // Reading the $ would have printed it as an invalid character; empty output shows the reader
    // had not got that far.
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
}

// The offending character goes to standard output and the line number into the fatal message. A
// plus sign is invalid in front of a number, though an exponent may have one.
TEST(Levels, InvalidCharacterIsPrintedFirst) {
    struct {
        const char *text;
        const char *printed;
        const char *message;
    } cases[] = {
        {"# a\n\nwave { label $ }", "invalid char '$'\n", "error on line 3: invalid character"},
        {"wave { label \"a\nb\" ( }", "invalid char '('\n", "error on line 1: invalid character"},
        {"wave {\n max-foes +3 }", "invalid char '+'\n", "error on line 2: invalid character"},
    };
    for (const auto &c : cases) {
        testing::internal::CaptureStdout();
        // The message is kept first because reading the captured output ends the capture, which
        // must cover the whole load.
        const std::string message = failure_of(c.text);
        EXPECT_EQ(testing::internal::GetCapturedStdout(), c.printed) << c.text;
        EXPECT_EQ(message, c.message) << c.text;
    }
}

// These texts are correct in syntax but fail the checks on values. Waves and events are counted
// from 1 in the messages. Missing events are found as the wave is read, so that message carries no
// file name or wave number.
TEST(Levels, RefusesWavesTheGameCannotPlay) {
    const std::string square = "arena { verts [ -5 -5, 5 -5, 5 5, -5 5 ] }";
    // A max-foes left out gives the same message as one of 0. The last case has two counts that
    // each fit an int, but their sum of 4000000000 does not, so the total has to be checked as it
    // grows.
    struct {
        std::string text;
        const char *message;
    } cases[] = {
        {"wave { max-foes 1 " + square + " }", "wave missing events?"},
        {"wave { max-foes 1 events [ circle { radius 1 } ] }", "level-0.txt: wave 1 has no arena"},
        {wave_with("circle { radius 1 }") + "wave { max-foes 1 arena { verts [ 0 0, 1 1 ] } "
                                            "events [ circle { radius 1 } ] }",
         "level-0.txt: wave 2: the arena needs at least 3 vertices"},
        {"wave { max-foes 1 arena { center 0 0 } events [ circle { radius 1 } ] }",
         "level-0.txt: wave 1: the arena needs at least 3 vertices"},
        {"wave { " + square + " events [ circle { radius 1 } ] }",
         "level-0.txt: wave 1 needs a positive max-foes"},
        {"wave { max-foes 0 " + square + " events [ circle { radius 1 } ] }",
         "level-0.txt: wave 1 needs a positive max-foes"},
        {"wave { max-foes -2 " + square + " events [ circle { radius 1 } ] }",
         "level-0.txt: wave 1 needs a positive max-foes"},
        {wave_with("circle { radius 1 }, circle { radius 1 foe-type 8 }"),
         "level-0.txt: wave 1, event 2: foe-type must be 0 to 7"},
        {wave_with("cluster { radius 1 foe-type -1 }"),
         "level-0.txt: wave 1, event 1: foe-type must be 0 to 7"},
        {wave_with("circle { radius 1 powerup-type 8 }"),
         "level-0.txt: wave 1, event 1: powerup-type must be -1 to 7"},
        {wave_with("circle { radius 1 powerup-type -2 }"),
         "level-0.txt: wave 1, event 1: powerup-type must be -1 to 7"},
        {wave_with("circle { radius 1 foe-count -1 }"),
         "level-0.txt: wave 1, event 1: foe-count must not be negative"},
        {wave_with("circle { center 0 0 }"),
         "level-0.txt: wave 1, event 1: a circle event needs a radius"},
        {wave_with("cluster { foe-count 3 }"),
         "level-0.txt: wave 1, event 1: a cluster event needs a radius"},
        {wave_with("wall { wall 4 }"), "level-0.txt: wave 1, event 1: wall must be 0 to 3"},
        {wave_with("wall { wall -1 }"), "level-0.txt: wave 1, event 1: wall must be 0 to 3"},
        {wave_with("circle { radius 1 foe-count 2000000000 }, circle { radius 1 foe-count "
                   "2000000000 }"),
         "level-0.txt: wave 1 has too many foes"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(failure_of(c.text), c.message) << c.text;
}

TEST(Levels, WallEventWithoutAWallUsesWallZero) {
    // An event starts all zero: the default wall is 0, and a later wall property still wins.
    level_ptr l = load_text(wave_with("wall { foe-count 3 }, wall { wall 2 foe-count 1 }"));
    ASSERT_NE(l, nullptr);
    EXPECT_EQ(event_at(l->waves[0], 0)->wall, 0);
    // The foe count shows that this is the event without a wall, not the one after it.
    EXPECT_EQ(event_at(l->waves[0], 0)->foe_count, 3);
    EXPECT_EQ(event_at(l->waves[0], 1)->wall, 2);
}

// These values sit on the limits of the ranges. A radius of 0 passes while a missing radius is
// refused, so the check goes by whether it was given, not by its value.
TEST(Levels, EdgeValuesThatAreAccepted) {
    level_ptr l = load_text(wave_with("wall { wall 0 }, wall { wall 3 foe-type 7 powerup-type 7 "
                                      "}, circle { radius 0 foe-count 0 foe-type 0 }"));
    ASSERT_NE(l, nullptr);
    EXPECT_EQ(event_at(l->waves[0], 1)->wall, 3);
    // The wall events give no foe-count and so add 0, and a wave without any foes still loads.
    EXPECT_EQ(l->waves[0]->foe_count, 0);
}

TEST(Levels, TwentyVerticesFitAndTwentyOneDoNot) {
    auto polygon = [](int n) {
        std::string verts;
        for (int i = 0; i < n; i++) {
            const double a = 2 * M_PI * i / n;
            // The comma follows every vertex but the last.
            verts += std::to_string(5 * std::cos(a)) + " " + std::to_string(5 * std::sin(a)) +
                     (i + 1 < n ? ",\n" : "\n");
        }
        return "wave { max-foes 1 arena { verts [\n" + verts +
               "] } events [ circle { radius 1 } ] }";
    };
    level_ptr l = load_text(polygon(20));
    ASSERT_NE(l, nullptr);
    EXPECT_EQ(l->waves[0]->arena->num_verts, 20);
    // The file holds six decimals, -1.545085 for 5 sin 342° = -1.54508497, which is close enough
    // for a comparison as floats.
    EXPECT_FLOAT_EQ(l->waves[0]->arena->verts[19].y, 5 * std::sin(2 * M_PI * 19 / 20));
    // Reported at the 21st point, which is on line 22.
    EXPECT_EQ(failure_of(polygon(21)), "error on line 22: more than 20 vertices in verts");
}

TEST(Levels, CrLfReadsLikeLf) {
    std::string crlf;
    // Puts a carriage return before each line feed, so the content stays that of the example.
    for (char c : std::string(EXAMPLE)) {
        if (c == '\n')
            crlf += '\r';
        crlf += c;
    }
    level_ptr l = load_text(crlf);
    ASSERT_NE(l, nullptr);
    EXPECT_EQ(l->waves[0]->foe_count, 14);
    EXPECT_STREQ(l->waves[0]->label, "first_wave");
    EXPECT_EQ(l->waves[0]->arena->verts[3].y, 7.5f);
    EXPECT_EQ(failure_of("wave {\r\n label a\r\n max-foes\r\n}\r\n"),
              "error on line 4: syntax error");
}

// The path appears in the message just as it was passed in, followed by the system's reason.
TEST(Levels, MissingFile) {
    EXPECT_EQ(fatal_message_of([] { level_load("/nonexistent/level-0.txt"); }),
              "could not open `/nonexistent/level-0.txt': No such file or directory");
}

// Both files hold the same arena, so any difference between the loaded levels comes from
// levels_load itself.
TEST(Levels, StartUpTurnsTheOddLevelToTheFarSide) {
    scratch_dir dir;
    const std::string arena = "arena { verts [ -5 -5, 5 -5, 5 5, -5 5 ] center 10 90 }";
    const std::string wave = "wave { max-foes 2 " + arena + " events [ circle { radius 1 } ] }\n";
    // The levels get two and three waves, so a swap of the files would show in num_waves, and more
    // than one wave shows that the turn is applied to each of them.
    write_file(dir.file("level-0.txt"), wave + wave);
    write_file(dir.file("level-1.txt"), wave + wave + wave);
    // levels_load opens its files by bare name, so it has to run inside the scratch folder.
    in_directory(dir.path, levels_load);
    ASSERT_NE(levels[0], nullptr);
    ASSERT_NE(levels[1], nullptr);
    ASSERT_EQ(levels[0]->num_waves, 2);
    ASSERT_EQ(levels[1]->num_waves, 3);
    for (int k = 0; k < 2; k++) {
        EXPECT_EQ(levels[0]->waves[k]->arena->center.x, 10.f);
        EXPECT_EQ(levels[0]->waves[k]->arena->center.y, 90.f);
        EXPECT_EQ(levels[0]->waves[k]->arena->border_style, 0);
    }
    for (int k = 0; k < 3; k++) {
        EXPECT_EQ(levels[1]->waves[k]->arena->center.x, 10.f);
        // Half a turn is added to the second coordinate, 90 + 180 = 270, and the first stays as it
        // is.
        EXPECT_EQ(levels[1]->waves[k]->arena->center.y, 270.f);
        EXPECT_EQ(levels[1]->waves[k]->arena->border_style, 1);
    }
    levels_free();
    // The pointer is reset as well as released, so the array does not keep the address of a freed
    // level.
    EXPECT_EQ(levels[0], nullptr);
}

// The folder starts out empty, so the first file is the one reported missing. With level-0.txt in
// order, a second file that exists but holds only a comment is refused too, although level_load
// alone accepts such a text.
TEST(Levels, StartUpNeedsBothFilesWithWaves) {
    scratch_dir dir;
    const std::string wave = wave_with("circle { radius 1 }");
    EXPECT_EQ(fatal_message_of([&] { in_directory(dir.path, levels_load); }),
              "could not open `level-0.txt': No such file or directory");
    write_file(dir.file("level-0.txt"), wave);
    write_file(dir.file("level-1.txt"), "# nothing yet\n");
    EXPECT_EQ(fatal_message_of([&] { in_directory(dir.path, levels_load); }),
              "level-1.txt holds no wave");
    // The second attempt got past level-0.txt, so its level may already be in the array when
    // level-1.txt fails.
    levels_free();
}

namespace {

// How close to the origin an event can place a foe.
float nearest_candidate(const event *e, const arena *a) {
    // An event without a center is placed around the origin.
    const vec2 c = e->center ? *e->center : vec2{0, 0};
    switch (e->kind) {
    case EVENT_CIRCLE:
        // Foes stand on the circle line, so the nearest one may be inside or outside it as seen
        // from the origin: center (3, 4) and radius 2 give |5 - 2| = 3.
        return std::fabs(std::hypot(c.x, c.y) - e->radius);
    case EVENT_CLUSTER: {
        // A cluster fills a square whose side is its radius. With center (3, 0) and radius 2 it
        // spans x from 2 to 4 and y from -1 to 1, so dx is 2, dy is 0 and the distance is 2. If
        // the origin lies in the square, both are 0.
        const float half = e->radius * 0.5f;
        const float dx = std::max(0.f, std::fabs(c.x) - half);
        const float dy = std::max(0.f, std::fabs(c.y) - half);
        return std::hypot(dx, dy);
    }
    default: {
        // Along the wall, 1.5 foe radii inside it.
        const vec2 p = a->verts[e->wall];
        // The last wall runs back to vertex 0, hence the remainder.
        const vec2 q = a->verts[(e->wall + 1) % a->num_verts];
        const float length = std::hypot(q.x - p.x, q.y - p.y);
        const float radius = e->foe_type == 2 ? 0.8f : 0.4f;
        // The cross product over the length is the origin's distance from the wall's line,
        // positive for a counter-clockwise arena. From (5, -5) to (5, 5) it is 50 / 10 = 5, and a
        // foe of radius 0.4 stands 0.6 further in, at 4.4. The line may pass closer than the wall
        // itself, so the result is never too large.
        return (p.x * q.y - p.y * q.x) / length - 1.5f * radius;
    }
    }
}

} // namespace

// The shipped levels: they load, and they keep the rules the arena, foe and
// backdrop code rely on but the loader does not check.
TEST(Levels, GameLevelsLoadAndKeepTheArenaRules) {
    in_directory(source_path("data"), levels_load);
    // Collected over both levels, to check at the end that together they use everything the game
    // offers.
    std::set<int> foe_types, kinds, powerups;
    for (int i = 0; i < 2; i++) {
        ASSERT_NE(levels[i], nullptr);
        EXPECT_GE(levels[i]->num_waves, 5) << "level " << i;
        for (int k = 0; k < levels[i]->num_waves; k++) {
            const wave *w = levels[i]->waves[k];
            const arena *a = w->arena;
            SCOPED_TRACE("level " + std::to_string(i) + " wave " + std::to_string(k + 1));
            // levels_load gives level 0 style 0 and level 1 style 1, so the style equals the
            // index.
            EXPECT_EQ(a->border_style, i);
            EXPECT_GT(w->foe_count, 0);
            for (int v = 0; v < a->num_verts; v++) {
                const vec2 p = a->verts[v];
                const vec2 q = a->verts[(v + 1) % a->num_verts];
                const vec2 r = a->verts[(v + 2) % a->num_verts];
                // inside the water sheet, with room for the border strip
                EXPECT_LE(std::fabs(p.x) * 1.04f, 7.2f);
                // The strip's outer edge lies at 1.04 times the vertex, so a coordinate may reach
                // about 6.92.
                EXPECT_LE(std::fabs(p.y) * 1.04f, 7.2f);
                // counter-clockwise and convex: every corner turns left
                EXPECT_GT((q.x - p.x) * (r.y - q.y) - (q.y - p.y) * (r.x - q.x), 0.f);
                // the origin (where the ship spawns) well inside every wall
                const float length = std::hypot(q.x - p.x, q.y - p.y);
                // Same distance formula as for a wall event; it is negative if the origin lies
                // outside the wall, which fails the check too.
                EXPECT_GT((p.x * q.y - p.y * q.x) / length, 2.f);
            }
            for (list_node *n = w->events->head; n; n = n->next) {
                const event *e = static_cast<const event *>(n->data);
                foe_types.insert(e->foe_type);
                kinds.insert(e->kind);
                // -1 stands for no power-up and would otherwise count as a ninth type.
                if (e->powerup_type >= 0)
                    powerups.insert(e->powerup_type);
                EXPECT_GT(e->time, 0);
                // A wave's timer runs for 1350 ticks, so a later event would never bring its foes.
                EXPECT_LT(e->time, 1350);
                EXPECT_GT(e->foe_count, 0);
                // Events due while the ship still stands at the origin, where each
                // wave puts it, place their foes out of its reach (the kind's
                // radius plus 2), so the wave does not wait for the player to move.
                const float foe_radius = e->foe_type == 2 ? 0.8f : 0.4f;
                if (e->time < 80) {
                    // The limit is 2.4 for most foe types and 2.8 for type 2.
                    EXPECT_GE(nearest_candidate(e, a), foe_radius + 2.f)
                        << "event at time " << e->time;
                }
                // Every candidate position of a circle or cluster lies inside
                // the walls, with room for the biggest foe (radius 0.8).
                if (e->kind != EVENT_WALL) {
                    // Wall events are left out because their foes are placed relative to the wall,
                    // not around a center.
                    const vec2 c = e->center ? *e->center : vec2{0, 0};
                    // The farthest a foe can be from the center: the radius itself for a circle,
                    // half the diagonal of the square for a cluster. A cluster of radius 2 reaches
                    // 1.41.
                    const float reach =
                        e->kind == EVENT_CIRCLE ? e->radius : e->radius * 0.5f * std::sqrt(2.f);
                    for (int v = 0; v < a->num_verts; v++) {
                        const vec2 p = a->verts[v];
                        const vec2 q = a->verts[(v + 1) % a->num_verts];
                        // Signed distance from the center to this wall's line, positive on the
                        // inner side. As the arena is convex, keeping clear of every wall line
                        // keeps the whole reach inside.
                        const float inside =
                            ((q.x - p.x) * (c.y - p.y) - (q.y - p.y) * (c.x - p.x)) /
                            std::hypot(q.x - p.x, q.y - p.y);
                        EXPECT_GE(inside, reach + 0.8f) << "event at time " << e->time;
                    }
                }
            }
            EXPECT_LE(w->events->count, 32);
        }
    }
    // Types run from 0 to 7 for foes and for power-ups, so a size of 8 means that each occurs
    // somewhere in the two levels; the three kinds are circle, cluster and wall.
    EXPECT_EQ(foe_types.size(), 8u);
    EXPECT_EQ(kinds.size(), 3u);
    EXPECT_EQ(powerups.size(), 8u);
    levels_free();
}
