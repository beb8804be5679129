// The texts over the backdrop and over play read well: textcontrast, run on
// the shipped data at 800 x 600, finds every row at 4.5:1 or more, and it
// finds the glyphs where they are (the colour it measures on them is the
// colour the game gives those texts).
#include "test_support.h"

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <regex>
#include <sstream>
#include <string>

namespace {

struct measured {
    double ratio, luminance;
    std::string screen, row;
};

std::vector<measured> parse(const std::string &output) {
    std::vector<measured> rows;
    const std::regex line(R"(^ *([0-9.]+) +([0-9.]+) +\d+ +\d+  (.{36}) (.*)$)");
    std::istringstream in(output);
    std::string text;
    std::smatch m;
    while (std::getline(in, text))
        if (std::regex_match(text, m, line))
            rows.push_back({std::stod(m[1]), std::stod(m[2]), m[3], m[4]});
    return rows;
}

} // namespace

TEST(TextContrast, EveryRowReadsAtFourAndAHalfToOneAt800x600) {
    SKIP_WITHOUT_TOOLS();
    // The shipped data without a player's own high scores or options.
    scratch_dir root;
    std::filesystem::copy(source_path("data"), root.file("data"),
                          std::filesystem::copy_options::recursive);
    for (const char *own : {"highscores.txt", "options.txt"})
        std::filesystem::remove(root.file("data") + "/" + own);
    const std::string log = root.file("contrast.txt");
    const int status = std::system(
        ("'" + tool_path("textcontrast") + "' '" + root.path + "' > '" + log + "'").c_str());
    const std::string output = read_file(log);
    EXPECT_EQ(status, 0) << output.substr(0, 2000);
    const std::vector<measured> rows = parse(output);
    ASSERT_FALSE(rows.empty()) << output.substr(0, 2000);
    for (const measured &r : rows)
        EXPECT_GE(r.ratio, 4.5) << r.screen << " " << r.row;

    // Rows of known colours, and their relative luminance.
    struct {
        const char *screen, *row;
        double luminance;
    } known[] = {
        {"Options, tick", "Options", 0.103},                 // (0.2, 0.2, 1.0)
        {"pause menu", "QUIT", 0.928},                       // selected: (1.0, 1.0, 0.1)
        {"main menu, tick", "NAME SCORE LEVEL RANK", 0.632}, // (0.8, 0.8, 1.0)
        {"statistics table", "GAME OVER", 0.103},
        {"name entry", "YOU GOT A HIGH SCORE!", 0.443}, // (1.0, 0.6, 0.2)
    };
    for (const auto &k : known) {
        int found = 0;
        for (const measured &r : rows)
            if (r.screen.rfind(k.screen, 0) == 0 && r.row == k.row) {
                found++;
                EXPECT_NEAR(r.luminance, k.luminance, 0.01) << r.screen << " " << r.row;
            }
        EXPECT_GT(found, 0) << k.screen << " " << k.row;
    }
}
