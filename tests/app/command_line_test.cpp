// The command line: the game's switches, --help, --version and the refusal
// of anything else, and what a player reads from them.
#include "app/command_line.h"

#include "test_support.h"

#include <regex>
#include <vector>

namespace {

// Checks how arguments turn into an action and switches, and the exact text printed for a player.
// Arguments go through read_args, which lays them out as main would receive them and copies the
// results into this struct; output goes through a memory stream, so it can be compared as a
// string. Tests should compare the string copies here rather than the file pointers inside
// switches, since the argument strings are gone once read_args returns.
struct parsed {
    command_line_action action;
    command_line_switches switches;
    std::string unknown;
    // The files the replay switches named ("" for none), kept past the arguments.
    std::string replay_file, verify_replay_file;
};

// The program name goes in before the pointers are collected, because inserting moves the strings
// and would leave earlier pointers stale.
parsed read_args(std::vector<std::string> args) {
    args.insert(args.begin(), "kelvaris");
    std::vector<char *> argv;
    for (std::string &a : args)
        argv.push_back(a.data());
    // Ends argv with a null as main's does, and stays out of the count: one argument gives a count
    // of 2 and three entries.
    argv.push_back(nullptr);
    // Zeroed first, so a switch that the reader does not touch compares as 0 and a file as null.
    parsed p{};
    const char *unknown = nullptr;
    p.action = command_line_read(static_cast<int>(args.size()), argv.data(), &p.switches, &unknown);
    // No unknown argument and an empty one both end up as "", so only the action tells them apart.
    if (unknown)
        p.unknown = unknown;
    p.replay_file = p.switches.replay_file ? p.switches.replay_file : "";
    p.verify_replay_file = p.switches.verify_replay_file ? p.switches.verify_replay_file : "";
    return p;
}

// Takes a plain function pointer, so a lambda passed here must capture nothing.
std::string printed(void (*print)(FILE *)) {
    char *text = nullptr;
    size_t size = 0;
    FILE *out = open_memstream(&text, &size);
    print(out);
    // text and size are only settled once the stream is flushed or closed, so this comes before
    // the copy; the buffer is then the caller's to free.
    std::fclose(out);
    std::string result(text, size);
    std::free(text);
    return result;
}

} // namespace

TEST(CommandLine, ActionsAndSwitches) {
    // Each row gives the arguments and everything expected from them. Switches read before an
    // unknown argument stay set, as the row with "--bogus" in the middle shows, and repeating a
    // switch still gives 1.
    struct {
        std::vector<std::string> args;
        command_line_action action;
        int dump_yuv, dump_stick, playback_stick;
        const char *unknown;
    } cases[] = {
        {{}, COMMAND_LINE_RUN, 0, 0, 0, ""},
        {{"-dump-yuv"}, COMMAND_LINE_RUN, 1, 0, 0, ""},
        {{"-playback-stick", "-dump-stick"}, COMMAND_LINE_RUN, 0, 1, 1, ""},
        {{"-dump-stick", "-dump-yuv", "-dump-yuv"}, COMMAND_LINE_RUN, 1, 1, 0, ""},
        {{"--help"}, COMMAND_LINE_HELP, 0, 0, 0, ""},
        {{"--version"}, COMMAND_LINE_VERSION, 0, 0, 0, ""},
        // The first argument that ends the reading decides.
        {{"--help", "--bogus"}, COMMAND_LINE_HELP, 0, 0, 0, ""},
        {{"--version", "--help"}, COMMAND_LINE_VERSION, 0, 0, 0, ""},
        {{"-dump-yuv", "--bogus", "--help"}, COMMAND_LINE_UNKNOWN, 1, 0, 0, "--bogus"},
        // Switches are exact: case, a single dash and stray words all count as unknown.
        {{"-Dump-yuv"}, COMMAND_LINE_UNKNOWN, 0, 0, 0, "-Dump-yuv"},
        {{"--dump-yuv"}, COMMAND_LINE_UNKNOWN, 0, 0, 0, "--dump-yuv"},
        {{"-help"}, COMMAND_LINE_UNKNOWN, 0, 0, 0, "-help"},
        {{"level-0.txt"}, COMMAND_LINE_UNKNOWN, 0, 0, 0, "level-0.txt"},
        {{""}, COMMAND_LINE_UNKNOWN, 0, 0, 0, ""},
    };
    for (const auto &c : cases) {
        std::string joined;
        // The brackets make an empty argument show as [] in a failure, unlike an empty list.
        for (const std::string &a : c.args)
            joined += "[" + a + "]";
        SCOPED_TRACE(joined);
        const parsed p = read_args(c.args);
        EXPECT_EQ(p.action, c.action);
        EXPECT_EQ(p.switches.dump_yuv, c.dump_yuv);
        EXPECT_EQ(p.switches.dump_stick, c.dump_stick);
        EXPECT_EQ(p.switches.playback_stick, c.playback_stick);
        EXPECT_EQ(p.unknown, c.unknown);
    }
}

TEST(CommandLine, HelpNamesEverySwitchAndTheFiles) {
    const std::string help = printed(command_line_print_help);
    // rfind from position 0 can only match at the very start, so this is a prefix test.
    EXPECT_EQ(help.rfind("Usage: kelvaris", 0), 0u) << help;
    for (const char *word :
         {"-dump-yuv", "-dump-stick", "-playback-stick", "--help", "--version", "--replay FILE",
          "--verify-replay FILE", "options.txt", "highscores.txt", "replays/",
          "~/.local/share/kelvaris", "$XDG_DATA_HOME", "Escape", "kelvaris(6)"})
        EXPECT_NE(help.find(word), std::string::npos) << word;
    // A terminal of 80 columns shows every line whole.
    size_t start = 0;
    while (start < help.size()) {
        const size_t end = help.find('\n', start);
        // Has to stop the test: with npos, start would wrap round to 0 and the loop would never
        // end.
        ASSERT_NE(end, std::string::npos) << "the help ends with a line feed";
        // The length leaves out the line feed, so 79 characters pass and 80 fail.
        EXPECT_LE(end - start, 79u) << help.substr(start, end - start);
        start = end + 1;
    }
}

TEST(CommandLine, VersionIsOneLineWithTheGameAndItsNumber) {
    const std::string version = printed(command_line_print_version);
    // regex_match must cover the whole string, so a second line or a missing line feed fails.
    EXPECT_TRUE(std::regex_match(version, std::regex("Kelvaris [0-9]+\\.[0-9]+\\.[0-9]+\n")))
        << version;
}

// The two replay switches take the file after them, whatever it is called.
TEST(CommandLine, ReplaySwitchesTakeTheirFile) {
    // The switch after the file is still read, so taking a file uses up exactly one argument.
    parsed p = read_args({"--replay", "games/best.kvr", "-dump-yuv"});
    EXPECT_EQ(p.action, COMMAND_LINE_RUN);
    EXPECT_EQ(p.replay_file, "games/best.kvr");
    EXPECT_EQ(p.verify_replay_file, "");
    EXPECT_EQ(p.switches.dump_yuv, 1);

    // "--help" is taken as the file name here, so the action is to run and not to show help.
    p = read_args({"--verify-replay", "--help"});
    EXPECT_EQ(p.action, COMMAND_LINE_RUN);
    EXPECT_EQ(p.verify_replay_file, "--help");
    EXPECT_EQ(p.replay_file, "");

    // With nothing after it the switch has no file, and unknown then carries the switch's own
    // name.
    p = read_args({"-dump-yuv", "--verify-replay"});
    EXPECT_EQ(p.action, COMMAND_LINE_NO_FILE);
    EXPECT_EQ(p.unknown, "--verify-replay");
    EXPECT_EQ(printed([](FILE *out) { command_line_print_no_file(out, "--replay"); }),
              "kelvaris: '--replay' needs a file\nTry 'kelvaris --help' for more information.\n");
}

TEST(CommandLine, UnknownArgumentIsNamedWithAPointerToHelp) {
    char *text = nullptr;
    size_t size = 0;
    FILE *out = open_memstream(&text, &size);
    command_line_print_unknown(out, "--fulscreen");
    std::fclose(out);
    // Compares the whole output, so the quoted argument, both line feeds and the absence of other
    // text all count.
    EXPECT_EQ(std::string(text, size), "kelvaris: unknown switch '--fulscreen'\n"
                                       "Try 'kelvaris --help' for more information.\n");
    std::free(text);
}
