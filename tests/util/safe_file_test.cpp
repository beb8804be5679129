// Replacing a file through a new file and a rename: the options and the high
// scores survive a save that stops midway or fails, a file kept elsewhere
// through a symbolic link is replaced where the link leads, and the replaced
// file keeps its permission bits.
#include "core/options.h"
#include "test_support.h"
#include "core/highscores.h"
#include "util/safe_file.h"

#include <algorithm>
#include <csignal>
#include <filesystem>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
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
    EXPECT_EQ(std::count(written.begin(), written.end(), '\n'), 29);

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
