// The replays folder: newest first, each with the high-score row its game
// holds; the rows' replays and the ten newest are kept and the rest let go;
// a file the game cannot read is listed with its reason and never let go.
#include "core/replay_store.h"

#include "core/highscores.h"
#include "test_support.h"

#include <cstring>
#include <filesystem>
#include <sys/stat.h>

namespace fs = std::filesystem;

namespace {

constexpr int64_t DAY_ONE = 1767225600; // 2026-01-01 00:00:00 UTC

replay_recording game(int64_t date, const char *name, int level, int wave, int score) {
    replay_recording r;
    r.header.game_version = "test";
    r.header.date = date;
    r.header.ticks = 1;
    r.header.final_level = level - 1;
    r.header.final_wave = wave - 1;
    r.header.final_score = score;
    std::strncpy(r.header.name, name, REPLAY_NAME_LENGTH);
    r.events = {{0, {0, 1, 0, 0, 800, 600}}};
    return r;
}

// Runs fn in a scratch folder that stands for the data folder of a checkout.
struct replay_store_fixture : ::testing::Test {
    scratch_dir dir;
    std::string old_dir = current_directory();
    void SetUp() override {
        change_directory(dir.path);
        highscores_set_defaults();
    }
    void TearDown() override { change_directory(old_dir); }

    std::string add(const replay_recording &r) {
        std::string path;
        EXPECT_EQ(replay_store_add(r, &path), "");
        return path;
    }
    std::vector<std::string> listed_names() {
        std::vector<std::string> names;
        for (const replay_entry &e : replay_store_list())
            names.push_back(e.file_name);
        return names;
    }
};

} // namespace

TEST_F(replay_store_fixture, FilesAreNamedAfterTheirDateAndListedNewestFirst) {
    EXPECT_EQ(replay_store_file_name(DAY_ONE + 3661), "20260101-010101.kvr");
    add(game(DAY_ONE + 60, "", 1, 1, 10));
    add(game(DAY_ONE, "", 1, 1, 20));
    add(game(DAY_ONE + 120, "", 1, 1, 30));
    // Two games begun in one second keep both.
    const std::string second = add(game(DAY_ONE + 120, "", 1, 1, 40));
    EXPECT_EQ(fs::path(second).filename(), "20260101-000200-2.kvr");
    EXPECT_EQ(listed_names(),
              (std::vector<std::string>{"20260101-000200-2.kvr", "20260101-000200.kvr",
                                        "20260101-000100.kvr", "20260101-000000.kvr"}));
    // The folder sits where the high scores are kept: beside them in a checkout.
    EXPECT_TRUE(fs::is_directory(dir.file("replays")));
}

TEST_F(replay_store_fixture, EachTableRowHoldsTheNewestReplayOfItsGame) {
    // The default table's third row is 54750 points on level 2, wave 1.
    const high_score third = high_scores[2];
    ASSERT_EQ(third.score, 54750);
    add(game(DAY_ONE, third.name, third.level, third.wave, third.score));
    add(game(DAY_ONE + 10, third.name, third.level, third.wave, third.score));
    add(game(DAY_ONE + 20, third.name, third.level, third.wave + 1, third.score)); // another wave
    add(game(DAY_ONE + 30, "", third.level, third.wave, third.score));             // no name
    std::vector<int> rows;
    for (const replay_entry &e : replay_store_list())
        rows.push_back(e.table_row);
    EXPECT_EQ(rows, (std::vector<int>{-1, -1, 2, -1}));

    // Two rows of the same game each hold one of its replays.
    high_scores[3] = third;
    rows.clear();
    for (const replay_entry &e : replay_store_list())
        rows.push_back(e.table_row);
    EXPECT_EQ(rows, (std::vector<int>{-1, -1, 2, 3}));
}

TEST_F(replay_store_fixture, TheTablesReplaysAndTheTenNewestAreKept) {
    const high_score best = high_scores[0];
    add(game(DAY_ONE, best.name, best.level, best.wave, best.score)); // the oldest of all
    for (int i = 1; i <= 13; i++)
        add(game(DAY_ONE + 100 * i, "", 1, 1, i));
    // A file the game cannot read stays whatever its age.
    write_file(dir.file("replays/00000000-000000.kvr"), "not a replay at all");
    EXPECT_EQ(replay_store_prune(), 3);
    const std::vector<replay_entry> left = replay_store_list();
    ASSERT_EQ(left.size(), 12u);
    int scores_kept = 0;
    for (const replay_entry &e : left) {
        if (!e.problem.empty()) {
            EXPECT_EQ(e.problem, "not a replay");
            continue;
        }
        if (e.table_row == 0)
            EXPECT_EQ(e.header.final_score, best.score);
        else
            EXPECT_GE(e.header.final_score, 4); // games 4 to 13, the ten newest
        scores_kept++;
    }
    EXPECT_EQ(scores_kept, 11);
    // Once the best game leaves the table, its replay goes too.
    high_scores[0].score = best.score + 1;
    EXPECT_EQ(replay_store_prune(), 1);
    EXPECT_EQ(replay_store_list().size(), 11u);
}

TEST_F(replay_store_fixture, FilesBesideTheReplaysAreLeftAlone) {
    add(game(DAY_ONE, "", 1, 1, 1));
    // A replay stopped before its rename leaves its new file, which is no replay of the list.
    write_file(dir.file("replays/20260101-000100.kvr.new"), "half a replay");
    write_file(dir.file("replays/notes.txt"), "mine");
    fs::create_directory(dir.file("replays/folder.kvr"));
    EXPECT_EQ(listed_names(), std::vector<std::string>{"20260101-000000.kvr"});
    EXPECT_EQ(replay_store_remove(dir.file("replays/20260101-000000.kvr")), "");
    EXPECT_TRUE(replay_store_list().empty());
    EXPECT_EQ(read_file(dir.file("replays/notes.txt")), "mine");
    EXPECT_EQ(replay_store_remove(dir.file("replays/gone.kvr")),
              "failed to remove " + dir.file("replays/gone.kvr") + ": No such file or directory\n");
}

TEST_F(replay_store_fixture, NoFolderListsNothing) {
    EXPECT_TRUE(replay_store_list().empty());
    EXPECT_EQ(replay_store_prune(), 0);
}
