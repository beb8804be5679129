// Replacing a file through a new file and a rename: the options and the high
// scores survive a save that stops midway or fails, a file kept elsewhere
// through a symbolic link is replaced where the link leads, and the replaced
// file keeps its permission bits.
#include "core/options.h"
#include "test_support.h"
#include "core/highscores.h"
#include "core/replay_file.h"
#include "core/replay_store.h"
#include "util/safe_file.h"

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstring>
#include <filesystem>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

struct save_stopped {};

// Stands for the program stopping after the new file is written, before the rename.
void stop_before_rename(const char *) {
    throw save_stopped{};
}

struct hook_guard {
    hook_guard() { safe_file_set_before_rename_hook(stop_before_rename); }
    ~hook_guard() { safe_file_set_before_rename_hook(nullptr); }
};

std::string replace_with(const std::string &path, const std::string &contents) {
    return safe_file_replace(path.c_str(), [&](FILE *file) { std::fputs(contents.c_str(), file); });
}

mode_t permission_bits(const std::string &path) {
    struct stat info;
    EXPECT_EQ(stat(path.c_str(), &info), 0) << path;
    return info.st_mode & 07777;
}

// The names in a folder, to see that nothing is left beside a file.
std::vector<std::string> names_in(const std::string &folder) {
    std::vector<std::string> names;
    for (const auto &entry : fs::directory_iterator(folder))
        names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

} // namespace

TEST(SafeFile, ReplacesTheFileAndLeavesNothingBeside) {
    scratch_dir dir;
    const std::string path = dir.file("table.txt");
    write_file(path, "old contents\n");
    EXPECT_EQ(replace_with(path, "new contents\n"), "");
    EXPECT_EQ(read_file(path), "new contents\n");
    EXPECT_FALSE(fs::exists(path + ".new"));
}

TEST(SafeFile, AnOptionsSaveStoppedBeforeTheRenameLeavesTheOldFileWhole) {
    scratch_dir dir;
    const std::string path = dir.file("options.txt");
    const std::string old_file = "control-type 2\nresolution 0\n";
    write_file(path, old_file);
    options_record record{};
    options_set_defaults(&record);
    {
        hook_guard guard;
        EXPECT_THROW((void)options_write(&record, path.c_str()), save_stopped);
    }
    EXPECT_EQ(read_file(path), old_file);
    // What was written so far is complete, beside the old file.
    const std::string written = read_file(path + ".new");
    EXPECT_EQ(written.substr(0, 30), "control-type 1\npad-keysyms-0 1");
    EXPECT_EQ(std::count(written.begin(), written.end(), '\n'), 31);

    // The next save goes through and replaces both.
    EXPECT_EQ(options_write(&record, path.c_str()), "");
    EXPECT_EQ(read_file(path), written);
    EXPECT_FALSE(fs::exists(path + ".new"));
}

TEST(SafeFile, AHighScoreSaveStoppedBeforeTheRenameLeavesTheOldFileWhole) {
    scratch_dir dir;
    const std::string path = dir.file("highscores.txt");
    write_file(path, "keep me\n");
    highscores_set_defaults();
    {
        hook_guard guard;
        EXPECT_THROW((void)highscores_write(path.c_str()), save_stopped);
    }
    EXPECT_EQ(read_file(path), "keep me\n");
}

namespace {

// A replay as the game writes one: a long game's worth of events, so a
// write takes long enough to be stopped in the middle.
replay_recording long_replay(int32_t score, const char *name) {
    replay_recording r;
    r.header.game_version = "test";
    r.header.date = 1767225600;
    r.header.ticks = 60000;
    r.header.final_score = score;
    std::strncpy(r.header.name, name, REPLAY_NAME_LENGTH);
    for (uint32_t t = 0; t < r.header.ticks; t += 2)
        r.events.push_back({t,
                            {t % 4 ? MOVE_UP : 0u, 1, static_cast<int32_t>(t * 7919 % 800),
                             static_cast<int32_t>(t * 104729 % 600), 800, 600}});
    r.checksums.assign(r.header.ticks / REPLAY_CHECK_TICKS, 0xA5A5A5A5u);
    return r;
}

int32_t score_in(const std::string &path) {
    replay_recording r;
    const std::string problem = replay_read_file(path.c_str(), &r);
    EXPECT_EQ(problem, "") << path;
    return problem.empty() ? r.header.final_score : -1;
}

} // namespace

// The name entered after a game is written into its replay again: stopped
// before the rename, the replay without the name is still whole.
TEST(SafeFile, AReplaySaveStoppedBeforeTheRenameLeavesTheOldReplayWhole) {
    scratch_dir dir;
    const std::string path = dir.file("20260101-000000.kvr");
    ASSERT_EQ(replay_write_file(path.c_str(), long_replay(100, "")), "");
    {
        hook_guard guard;
        EXPECT_THROW((void)replay_write_file(path.c_str(), long_replay(100, "KEL")), save_stopped);
    }
    replay_recording r;
    ASSERT_EQ(replay_read_file(path.c_str(), &r), "");
    EXPECT_STREQ(r.header.name, "");
    // A new replay stopped so leaves only its new file, which is no replay
    // of the list; the replays before it are untouched.
    in_directory(dir.path, [&] {
        fs::create_directory("replays");
        const std::string kept = "replays/20260101-000000.kvr";
        ASSERT_EQ(replay_write_file(kept.c_str(), long_replay(7, "")), "");
        std::string made;
        {
            hook_guard guard;
            EXPECT_THROW((void)replay_store_add(long_replay(8, ""), &made), save_stopped);
        }
        const std::vector<replay_entry> listed = replay_store_list();
        ASSERT_EQ(listed.size(), 1u);
        EXPECT_EQ(listed[0].path, kept);
        EXPECT_EQ(score_in(kept), 7);
    });
}

// The game killed at any moment while it writes replays: every replay file
// is whole, the old one or the new one, and the high-score file beside them
// is untouched.
TEST(SafeFile, KilledWhileWritingReplaysEveryFileIsWhole) {
    scratch_dir dir;
    const std::string path = dir.file("replay.kvr"), table = dir.file("highscores.txt");
    highscores_set_defaults();
    ASSERT_EQ(highscores_write(table.c_str()), "");
    const std::string table_before = read_file(table);
    ASSERT_EQ(replay_write_file(path.c_str(), long_replay(0, "")), "");
    std::vector<replay_recording> versions;
    for (int32_t score = 1; score <= 4; score++)
        versions.push_back(long_replay(score, "KEL"));
    int stopped_midway = 0;
    for (int round = 0; round < 40 && stopped_midway < 3; round++) {
        int started[2];
        ASSERT_EQ(pipe(started), 0);
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            for (int n = 0;; n++) {
                (void)replay_write_file(path.c_str(), versions[n % versions.size()]);
                std::string made;
                in_directory(dir.path, [&] { (void)replay_store_add(versions[n % 4], &made); });
                if (n == 0 && write(started[1], "!", 1) != 1)
                    _exit(1);
            }
        }
        close(started[1]);
        // Once it writes, killed a little later each round, somewhere in some write.
        char byte;
        ASSERT_EQ(read(started[0], &byte, 1), 1);
        close(started[0]);
        std::this_thread::sleep_for(std::chrono::microseconds(700 * (round % 7)));
        kill(child, SIGKILL);
        int status = 0;
        ASSERT_EQ(waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFSIGNALED(status));
        const int32_t score = score_in(path);
        EXPECT_GE(score, 0);
        EXPECT_LE(score, 4);
        stopped_midway += fs::exists(path + ".new") ? 1 : 0;
        in_directory(dir.path, [&] {
            for (const replay_entry &e : replay_store_list())
                EXPECT_EQ(e.problem, "") << e.file_name;
        });
        EXPECT_EQ(read_file(table), table_before);
    }
    // Some kills came in the middle of a write, not only between two.
    EXPECT_GT(stopped_midway, 0);
}

TEST(SafeFile, AFolderThatCannotTakeTheNewFileIsReportedWithTheFileName) {
    scratch_dir dir;
    const std::string path = dir.file("missing/options.txt");
    options_record record{};
    options_set_defaults(&record);
    EXPECT_EQ(options_write(&record, path.c_str()),
              "failed to open " + path + ": No such file or directory\n");
}

TEST(SafeFile, AFailedRenameKeepsTheOldFileAndIsReported) {
    scratch_dir dir;
    // A non-empty folder in the file's place cannot be renamed over.
    const std::string path = dir.file("highscores.txt");
    fs::create_directory(path);
    write_file(path + "/inside", "x");
    highscores_set_defaults();
    const std::string message = highscores_write(path.c_str());
    EXPECT_EQ(message.rfind("failed to rename " + path + ".new to " + path + ": ", 0), 0u)
        << message;
    EXPECT_TRUE(fs::is_directory(path));
    EXPECT_FALSE(fs::exists(path + ".new"));
}

// A write the file system refuses (here a file-size limit standing for a
// full disk) is reported as a failed write with the system's own error, not
// as a failed open; the old file stays whole and nothing is left beside it.
TEST(SafeFile, AFailedWriteIsReportedAsSuchAndKeepsTheOldFile) {
    scratch_dir dir;
    const std::string path = dir.file("options.txt");
    write_file(path, "control-type 2\n");
    int pipe_ends[2];
    ASSERT_EQ(pipe(pipe_ends), 0);
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // The limit applies to this process only: the test program goes on without it.
        std::signal(SIGXFSZ, SIG_IGN);
        const rlimit small = {100, 100};
        setrlimit(RLIMIT_FSIZE, &small);
        const std::string message = replace_with(path, std::string(300, 'x') + "\n");
        const ssize_t written = write(pipe_ends[1], message.data(), message.size());
        _exit(written == static_cast<ssize_t>(message.size()) ? 0 : 1);
    }
    close(pipe_ends[1]);
    std::string message;
    char buffer[256];
    for (ssize_t n; (n = read(pipe_ends[0], buffer, sizeof buffer)) > 0;)
        message.append(buffer, static_cast<size_t>(n));
    close(pipe_ends[0]);
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    EXPECT_EQ(message, "failed to write " + path + ": File too large\n");
    EXPECT_EQ(read_file(path), "control-type 2\n");
    EXPECT_EQ(names_in(dir.path), std::vector<std::string>{"options.txt"});
}

// A player who keeps the file elsewhere through a symbolic link keeps it
// there: the link stays a link, and the file it leads to (through a chain of
// links, relative or absolute, or not there yet) takes the new contents, its
// new file made and renamed in that file's own folder.
TEST(SafeFile, ASaveThroughASymbolicLinkReplacesTheFileItLeadsTo) {
    struct {
        const char *what;
        std::vector<std::pair<std::string, std::string>>
            links;          // link in the game's folder -> target
        std::string target; // under "elsewhere"
        bool target_exists;
    } cases[] = {
        {"a relative link", {{"options.txt", "../elsewhere/kept.txt"}}, "kept.txt", true},
        {"an absolute link", {{"options.txt", "@/elsewhere/kept.txt"}}, "kept.txt", true},
        {"a chain of two links",
         {{"options.txt", "step.txt"}, {"step.txt", "../elsewhere/deeper/kept.txt"}},
         "deeper/kept.txt",
         true},
        {"a link to a file not made yet",
         {{"options.txt", "../elsewhere/new.txt"}},
         "new.txt",
         false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        scratch_dir root;
        const std::string game = root.file("game"), elsewhere = root.file("elsewhere");
        fs::create_directories(game);
        fs::create_directories(elsewhere + "/deeper");
        const std::string target = elsewhere + "/" + c.target;
        if (c.target_exists)
            write_file(target, "old\n");
        for (const auto &[link, to] : c.links)
            fs::create_symlink(to[0] == '@' ? root.path + to.substr(1) : to, game + "/" + link);

        EXPECT_EQ(replace_with(game + "/options.txt", "new\n"), "");
        EXPECT_TRUE(fs::is_symlink(game + "/options.txt"));
        EXPECT_EQ(read_file(target), "new\n");
        EXPECT_EQ(read_file(game + "/options.txt"), "new\n");
        EXPECT_FALSE(fs::exists(target + ".new"));
        std::vector<std::string> in_game;
        for (const auto &[link, to] : c.links)
            in_game.push_back(link);
        std::sort(in_game.begin(), in_game.end());
        EXPECT_EQ(names_in(game), in_game) << "something was left beside the links";

        // Saved from the game's own folder, as the game does.
        in_directory(game, [&] { EXPECT_EQ(replace_with("options.txt", "again\n"), ""); });
        EXPECT_TRUE(fs::is_symlink(game + "/options.txt"));
        EXPECT_EQ(read_file(target), "again\n");
    }
}

TEST(SafeFile, ALoopOfLinksIsReportedAndLeftAlone) {
    scratch_dir dir;
    fs::create_symlink("b.txt", dir.file("a.txt"));
    fs::create_symlink("a.txt", dir.file("b.txt"));
    EXPECT_EQ(replace_with(dir.file("a.txt"), "x\n"),
              "failed to open " + dir.file("a.txt") + ": Too many levels of symbolic links\n");
    EXPECT_TRUE(fs::is_symlink(dir.file("a.txt")));
    EXPECT_EQ(names_in(dir.path), (std::vector<std::string>{"a.txt", "b.txt"}));
}

// The replaced file keeps its permission bits, also when reached through a
// link; a file made for the first time gets the usual ones.
TEST(SafeFile, TheReplacedFileKeepsItsPermissionBits) {
    for (mode_t mode : {0600, 0640, 0444, 0664}) {
        SCOPED_TRACE(::testing::Message() << std::oct << mode);
        scratch_dir dir;
        const std::string path = dir.file("highscores.txt");
        write_file(path, "old\n");
        ASSERT_EQ(chmod(path.c_str(), mode), 0);
        EXPECT_EQ(replace_with(path, "new\n"), "");
        EXPECT_EQ(read_file(path), "new\n");
        EXPECT_EQ(permission_bits(path), mode);

        fs::create_symlink(path, dir.file("link.txt"));
        EXPECT_EQ(replace_with(dir.file("link.txt"), "newer\n"), "");
        EXPECT_EQ(permission_bits(path), mode);
        EXPECT_EQ(permission_bits(dir.file("link.txt")), mode);
    }
    scratch_dir dir;
    const mode_t mask = umask(022);
    EXPECT_EQ(replace_with(dir.file("first.txt"), "x\n"), "");
    umask(mask);
    EXPECT_EQ(permission_bits(dir.file("first.txt")), 0644u);
}
