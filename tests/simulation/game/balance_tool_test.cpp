// The balance tool run on levels of the test's own, where the outcome of a
// wave is known without playing it: sitting ducks the pilot always clears, a
// wave of ninjas and bombers that takes ships, and a wave whose foes come
// too late for its timer. The report must tell them apart and judge the curve.
#include "test_support.h"

#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

namespace {

const char ARENA[] = "arena { verts [ 5.8 0, 2.9 4.33, -2.9 4.33, -5.8 0, -2.9 -4.33, 2.9 -4.33 ] "
                     "center 0 0 }";

std::string wave(const std::string &label, int max_foes, const std::string &events) {
    return "wave { label " + label + " max-foes " + std::to_string(max_foes) + " " + ARENA +
           " events [ " + events + " ] }\n";
}

const std::string DUCKS = wave("ducks", 4, "circle { foe-type 0 foe-count 4 time 1 radius 3 }");
// Twenty ninjas and ten bombers at once in a small arena.
const std::string DEADLY =
    wave("deadly", 30,
         "wall { foe-type 4 foe-count 10 time 1 wall 0 }, wall { foe-type 4 foe-count 10 time 1 "
         "wall 3 }, wall { foe-type 7 foe-count 5 time 1 wall 1 }, wall { foe-type 7 foe-count 5 "
         "time 1 wall 4 }");
// Due after the wave's 1350 ticks: nothing ever comes, the timer runs out.
const std::string TOO_LATE =
    wave("too-late", 4, "circle { foe-type 0 foe-count 2 time 2000 radius 3 }");

// A folder holding data/ as the game ships it but with the given levels.
struct root_with_levels {
    scratch_dir dir;
    root_with_levels(const std::string &level0, const std::string &level1) {
        namespace fs = std::filesystem;
        const fs::path data = fs::path(dir.path) / "data";
        fs::create_directory(data);
        for (const fs::directory_entry &e : fs::directory_iterator(source_path("data")))
            if (e.is_regular_file())
                fs::create_symlink(e.path(), data / e.path().filename());
        fs::remove(data / "level-0.txt");
        fs::remove(data / "level-1.txt");
        write_file((data / "level-0.txt").string(), level0);
        write_file((data / "level-1.txt").string(), level1);
    }
};

// Runs the tool; returns its exit status.
int run_balance(const std::string &root, const std::string &arguments, const std::string &out) {
    const std::string command = "'" + tool_path("balance") + "' '" + root + "' " + arguments +
                                " --out '" + out + "' 2>/dev/null";
    const int status = std::system(command.c_str());
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

struct row {
    std::string level, wave, label, cleared, median, lost, timeout;
};

// The table's row of the labelled wave.
row row_of(const std::string &report, const std::string &label) {
    std::istringstream lines(report);
    std::string line;
    while (std::getline(lines, line)) {
        std::istringstream fields(line);
        row r;
        std::string foes, max, percent;
        fields >> r.level >> r.wave >> r.label;
        if (r.label != label)
            continue;
        fields >> foes >> max >> r.cleared >> percent >> r.median >> r.lost >> r.timeout;
        return r;
    }
    ADD_FAILURE() << "no row for " << label << " in\n" << report;
    return {};
}

bool has_line(const std::string &report, const std::string &line) {
    return ("\n" + report).find("\n" + line + "\n") != std::string::npos;
}

} // namespace

TEST(BalanceTool, TellsClearedDeadlyAndTimedOutWavesApartAndJudgesTheCurve) {
    SKIP_WITHOUT_TOOLS();
    root_with_levels root(DUCKS + DEADLY + TOO_LATE, DUCKS);
    scratch_dir out;
    ASSERT_EQ(run_balance(root.dir.path, "--attempts 4", out.file("report.txt")), 0);
    const std::string report = read_file(out.file("report.txt"));

    const row ducks = row_of(report, "ducks");
    EXPECT_EQ(ducks.level, "1");
    EXPECT_EQ(ducks.wave, "1");
    EXPECT_EQ(ducks.cleared, "100");
    EXPECT_EQ(ducks.lost, "0.00");
    EXPECT_EQ(ducks.timeout, "0");
    const int median = std::atoi(ducks.median.c_str());
    EXPECT_GT(median, 20) << "four ducks rise from their flares before they can be shot";
    EXPECT_LT(median, 1350);

    // A game has two ships, the one in play and one in reserve: every attempt
    // that neither clears nor runs out of time ends with the second lost.
    const row deadly = row_of(report, "deadly");
    EXPECT_EQ(deadly.wave, "2");
    const double cleared = std::atof(deadly.cleared.c_str()) / 100;
    const double timed_out = std::atof(deadly.timeout.c_str()) / 100;
    EXPECT_LE(cleared, 0.5);
    EXPECT_GE(std::atof(deadly.lost.c_str()), 2 * (1 - cleared - timed_out) - 1e-9);
    EXPECT_LE(std::atof(deadly.lost.c_str()), 2.0);

    const row late = row_of(report, "too-late");
    EXPECT_EQ(late.cleared, "0");
    EXPECT_EQ(late.median, "-");
    EXPECT_EQ(late.lost, "0.00");
    EXPECT_EQ(late.timeout, "100");

    EXPECT_TRUE(has_line(report, "FAILS: the first three waves of level 1 cleared in at least 95 % "
                                 "of attempts (1-2 " +
                                     deadly.cleared + " %, 1-3 0 %)"))
        << report;
    EXPECT_TRUE(has_line(report, "holds: the share cleared never rises from one wave to the next "
                                 "within a level"))
        << report;
    EXPECT_TRUE(has_line(report, "FAILS: the last two waves of level 2 cleared in 10 to 40 % of "
                                 "attempts (level 2 has fewer than two waves)"))
        << report;
    const std::string hopeless =
        cleared < 0.05 ? "1-2 " + deadly.cleared + " %, 1-3 0 %" : "1-3 0 %";
    EXPECT_TRUE(
        has_line(report, "FAILS: no wave cleared in fewer than 5 % of attempts (" + hopeless + ")"))
        << report;
    EXPECT_TRUE(has_line(report, "FAILS: no wave lost mostly to its timer (timeouts at most half "
                                 "the failures) (1-3 100 % of 100 %)"))
        << report;
    EXPECT_TRUE(has_line(report, "The curve breaks a rule.")) << report;
}

TEST(BalanceTool, TheSameSeedsGiveTheSameReport) {
    SKIP_WITHOUT_TOOLS();
    root_with_levels root(DUCKS + DUCKS, DUCKS);
    scratch_dir out;
    const std::string arguments = "--attempts 3 --seed 7 --level 1";
    ASSERT_EQ(run_balance(root.dir.path, arguments, out.file("a.txt")), 0);
    ASSERT_EQ(run_balance(root.dir.path, arguments, out.file("b.txt")), 0);
    const std::string a = read_file(out.file("a.txt"));
    EXPECT_EQ(a, read_file(out.file("b.txt")));
    EXPECT_NE(a.find("seed 7"), std::string::npos) << a;
    // One level only: no judgement of the curve, which needs both.
    EXPECT_EQ(a.find("The curve"), std::string::npos) << a;
    EXPECT_EQ(row_of(a, "ducks").cleared, "100");
}

TEST(BalanceTool, AWaveGivesTheSameFiguresAloneAsAfterOthers) {
    SKIP_WITHOUT_TOOLS();
    // The deadly wave leaves explosions behind and takes long enough for the
    // backdrop's bubbles to start again; neither may change how the next
    // wave's attempts go.
    root_with_levels root(DEADLY + DUCKS, DUCKS);
    scratch_dir out;
    ASSERT_EQ(run_balance(root.dir.path, "--attempts 3 --level 1", out.file("all.txt")), 0);
    ASSERT_EQ(run_balance(root.dir.path, "--attempts 3 --level 1 --wave 2", out.file("one.txt")),
              0);
    const row after = row_of(read_file(out.file("all.txt")), "ducks");
    const row alone = row_of(read_file(out.file("one.txt")), "ducks");
    EXPECT_EQ(after.wave, "2");
    EXPECT_EQ(alone.wave, "2");
    EXPECT_EQ(after.median, alone.median);
    EXPECT_EQ(after.cleared, alone.cleared);
    EXPECT_EQ(after.lost, alone.lost);
}

TEST(BalanceTool, RefusesArgumentsItDoesNotKnow) {
    SKIP_WITHOUT_TOOLS();
    scratch_dir out;
    EXPECT_EQ(run_balance(out.path, "--attempts 0", out.file("r.txt")), 2);
    EXPECT_EQ(run_balance(out.path, "--wave 2", out.file("r.txt")), 2) << "a wave needs its level";
    EXPECT_EQ(run_balance(out.path, "--colour blue", out.file("r.txt")), 2);
}
