// The shipped demo recording: made by our recorder, and played back the same
// way every time, through the real program's start-up and attract mode.
#include "test_support.h"

#include <cstdio>
#include <cstdlib>
#include <regex>
#include <string>

namespace {

std::string quoted(const std::string &s) {
    return "'" + s + "'";
}

// Runs the demo replayer on the shipped data; its output, or "" on failure.
std::string replay(const scratch_dir &out, const std::string &name) {
    const std::string log = out.file(name);
    const std::string command =
        quoted(tool_path("demoreplay")) + " " + quoted(source_path("")) + " 150 > " + quoted(log);
    if (std::system(command.c_str()) != 0) {
        ADD_FAILURE() << command;
        return "";
    }
    return read_file(log);
}

} // namespace

TEST(ShippedDemo, IsWhatTheRecorderMakes) {
    SKIP_WITHOUT_TOOLS();
    scratch_dir out;
    const std::string made = out.file("dump.bin");
    const std::string command =
        quoted(tool_path("demorecord")) + " " + quoted(source_path("")) + " " + quoted(made);
    ASSERT_EQ(std::system(command.c_str()), 0) << command;
    const std::string shipped = read_file(source_path("data/dump.bin"));
    const std::string fresh = read_file(made);
    EXPECT_EQ(fresh.size(), shipped.size());
    EXPECT_TRUE(fresh == shipped) << "data/dump.bin differs from what demorecord makes now: "
                                     "record it again (see the README)";
}

TEST(ShippedDemo, PlaysAMinuteToTwoOfRecordedTicksTheSameWayEveryTime) {
    SKIP_WITHOUT_TOOLS();
    scratch_dir out;
    const std::string first = replay(out, "first.txt");
    const std::string second = replay(out, "second.txt");
    ASSERT_FALSE(first.empty());
    EXPECT_TRUE(first == second) << "two replays of the same recording differ";

    // Left alone, the main menu starts the demo after its 40-tick intro and
    // 300 idle ticks, and the demo returns the tick after its last record.
    EXPECT_NE(first.find("demo after 341 ticks in the main menu"), std::string::npos);
    std::smatch m;
    ASSERT_TRUE(std::regex_search(first, m,
                                  std::regex("(\\d+) records played; the main menu came back on "
                                             "demo tick (\\d+)")));
    const int records = std::stoi(m[1]), last_tick = std::stoi(m[2]);
    EXPECT_EQ(last_tick, records + 1);
    EXPECT_GE(records, 1819) << "less than 60 seconds of play";
    EXPECT_LE(records, 3636) << "more than 120 seconds of play";
    EXPECT_NE(first.find(" frame "), std::string::npos) << "no frame was drawn";
}
