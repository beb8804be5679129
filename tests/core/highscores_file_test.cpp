// "highscores.txt": reading, refusing malformed files, writing, and the
// insertion rule on the default table.
#include "test_support.h"
#include "core/highscores.h"

#include <sstream>

namespace {

// Each row is name, level, wave and score, separated by single spaces, with the highest score
// first.
const char *const DEFAULT_FILE = "KEL 2 3 100000\n"
                                 "VAR 2 2 75000\n"
                                 "ISS 2 1 54750\n"
                                 "ZAP 1 7 38750\n"
                                 "ORB 1 6 26500\n"
                                 "NEO 1 5 17500\n"
                                 "DOT 1 4 11250\n"
                                 "FLY 1 3 7250\n"
                                 "SUB 1 2 5000\n"
                                 "AAA 1 1 4000\n";

// Builds rows R0, R1 and so on, at level 1, with scores falling by 1000 and waves cycling from 1
// to 7. Row 9 is "R9 1 3 81000", as 9 % 7 + 1 is 3 and 90000 - 9000 is 81000.
std::string lines(int count, int first_score = 90000) {
    std::ostringstream text;
    for (int i = 0; i < count; i++)
        text << "R" << i << " 1 " << (i % 7 + 1) << " " << first_score - 1000 * i << "\n";
    return text.str();
}

} // namespace

TEST(HighScoreFile, TheDefaultTableIsWrittenAsTenLines) {
    scratch_dir dir;
    highscores_set_defaults();
    // An empty string is the writer's answer for success.
    ASSERT_EQ(highscores_write(dir.file("highscores.txt").c_str()), "");
    EXPECT_EQ(read_file(dir.file("highscores.txt")), DEFAULT_FILE);
}

TEST(HighScoreFile, AMissingFileLeavesTheTableAlone) {
    scratch_dir dir;
    highscores_set_defaults();
    // A result of 0 means there was no file to open, which is no fatal error, unlike a file that
    // exists but is malformed.
    EXPECT_EQ(highscores_read(dir.file("highscores.txt").c_str()), 0);
    EXPECT_EQ(high_scores[0].score, 100000);
}

TEST(HighScoreFile, ReadingWhatWasWrittenGivesTheSameTable) {
    scratch_dir dir;
    const std::string path = dir.file("highscores.txt");
    write_file(path, lines(10));
    // The table starts with other contents than the file, so the checks below can pass only if the
    // rows were really read.
    highscores_set_defaults();
    ASSERT_EQ(highscores_read(path.c_str()), 1);
    EXPECT_STREQ(high_scores[0].name, "R0");
    EXPECT_EQ(high_scores[0].score, 90000);
    EXPECT_EQ(high_scores[9].score, 81000);
    EXPECT_EQ(high_scores[9].wave, 3);
    ASSERT_EQ(highscores_write(path.c_str()), "");
    EXPECT_EQ(read_file(path), lines(10));
}

TEST(HighScoreFile, ElevenLinesLoadTheFirstTen) {
    scratch_dir dir;
    const std::string path = dir.file("highscores.txt");
    // Reading must stop after ten rows: R10 is ignored, and the malformed line behind it raises no
    // error.
    write_file(path, lines(11) + "garbage that is never read\n");
    ASSERT_EQ(highscores_read(path.c_str()), 1);
    EXPECT_STREQ(high_scores[9].name, "R9");
    EXPECT_EQ(high_scores[9].score, 81000);
}

TEST(HighScoreFile, RunsOfSpacesAndTrailingCharactersAreAccepted) {
    scratch_dir dir;
    const std::string path = dir.file("highscores.txt");
    write_file(path, "  AB   2  3   4500x\r\n" + lines(9));
    ASSERT_EQ(highscores_read(path.c_str()), 1);
    EXPECT_STREQ(high_scores[0].name, "AB");
    EXPECT_EQ(high_scores[0].level, 2);
    EXPECT_EQ(high_scores[0].wave, 3);
    // This row stays first although R0 below it has 90000: rows are taken in file order and not
    // sorted on reading.
    EXPECT_EQ(high_scores[0].score, 4500);
}

// A line may hold up to 255 characters; one of exactly 255 ends with its own
// line feed, which must not be taken for a blank line after it.
TEST(HighScoreFile, LinesOf255CharactersAndScoresUpToTheLargestIntAreAccepted) {
    scratch_dir dir;
    const std::string path = dir.file("highscores.txt");
    // The text before the padding is 18 characters long, and 18 + 237 = 255.
    const std::string longest = "KEL 2 3 2147483647" + std::string(237, 'x');
    ASSERT_EQ(longest.size(), 255u);
    write_file(path, longest + "\n" + lines(8) + "LOW -2147483648 1 -5\n");
    highscores_set_defaults();
    int opened = 0;
    ASSERT_TRUE(no_fatal_error([&] { opened = highscores_read(path.c_str()); }));
    ASSERT_EQ(opened, 1);
    EXPECT_STREQ(high_scores[0].name, "KEL");
    EXPECT_EQ(high_scores[0].score, 2147483647);
    // If the line feed left over from the long first line were taken as a row, R0 would not be
    // found here.
    EXPECT_STREQ(high_scores[1].name, "R0");
    // Written as a subtraction because 2147483648 does not fit an int, so the lowest value cannot
    // be spelled as a plain int literal.
    EXPECT_EQ(high_scores[9].level, -2147483647 - 1);
    EXPECT_EQ(high_scores[9].score, -5);
}

TEST(HighScoreFile, MalformedFilesAreRefusedAndTheTableKept) {
    // Most texts have at least ten lines, so it is the bad line and not a short count that gets
    // them refused. The blank-line case has ten lines only if the blank one is counted. In the
    // last case 14 + 242 = 256 characters, one over the limit.
    struct {
        const char *what;
        std::string text;
    } cases[] = {
        {"nine lines", lines(9)},
        {"empty", ""},
        {"a name of four characters", "ABCD 1 1 500\n" + lines(9)},
        {"a missing field", "ABC 1 1\n" + lines(9)},
        {"a field that is not a number", lines(4) + "ABC 1 x 500\n" + lines(5)},
        {"a blank line", lines(3) + "\n" + lines(6)},
        // A number beyond an int is malformed, not wrapped to another score.
        {"a score beyond an int", "KEL 2 3 99999999999\n" + lines(9)},
        {"a level below an int", "KEL -2147483649 3 500\n" + lines(9)},
        {"a wave far beyond an int", "KEL 2 99999999999999999999 500\n" + lines(9)},
        {"a line of 256 characters", "KEL 2 3 100000" + std::string(242, 'x') + "\n" + lines(9)},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        scratch_dir dir;
        const std::string path = dir.file("highscores.txt");
        write_file(path, c.text);
        // The table is global, so each case has to start from known contents.
        highscores_set_defaults();
        EXPECT_EQ(fatal_message_of([&] { highscores_read(path.c_str()); }),
                  "error reading highscore file");
        // Rows must not reach the table before the whole file is accepted. In the case with a
        // field that is not a number, four good lines come first, and storing them as they were
        // read would leave 87000 in this row.
        EXPECT_EQ(high_scores[3].score, 38750);
        EXPECT_STREQ(high_scores[0].name, "KEL");
        EXPECT_EQ(read_file(path), c.text);
    }
}

TEST(HighScoreFile, ScoreOf38750GoesToRow3AboveTheEqualOne) {
    highscores_set_defaults();
    highscore_insert("NEW", 38750, 1, 5);
    EXPECT_EQ(newest_entry, 3);
    EXPECT_STREQ(high_scores[3].name, "NEW");
    EXPECT_STREQ(high_scores[4].name, "ZAP");
    EXPECT_EQ(high_scores[4].score, 38750);
    // ZAP and the rows below it each move down one place, so AAA with 4000 falls off and SUB
    // becomes the last row.
    EXPECT_EQ(high_scores[9].score, 5000);
    EXPECT_STREQ(high_scores[9].name, "SUB");
}
