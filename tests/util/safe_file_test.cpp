// Replacing a file through a new file and a rename: the options and the high
// scores survive a save that stops midway.
#include "core/options.h"
#include "test_support.h"
#include "core/highscores.h"
#include "util/safe_file.h"

#include <filesystem>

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

} // namespace

TEST(SafeFile, ReplacesTheFileAndLeavesNothingBeside) {
    scratch_dir dir;
    const std::string path = dir.file("table.txt");
    write_file(path, "old contents\n");
    FILE *file = safe_file_begin(path.c_str());
    std::fputs("new contents\n", file);
    safe_file_commit(file, path.c_str());
    EXPECT_EQ(read_file(path), "new contents\n");
    EXPECT_FALSE(std::filesystem::exists(path + ".new"));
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
        EXPECT_THROW(options_write(&record, path.c_str()), save_stopped);
    }
    EXPECT_EQ(read_file(path), old_file);
    // What was written so far is complete, beside the old file.
    const std::string written = read_file(path + ".new");
    EXPECT_EQ(written.substr(0, 30), "control-type 1\npad-keysyms-0 1");
    EXPECT_EQ(std::count(written.begin(), written.end(), '\n'), 20);

    // The next save goes through and replaces both.
    options_write(&record, path.c_str());
    EXPECT_EQ(read_file(path), written);
    EXPECT_FALSE(std::filesystem::exists(path + ".new"));
}

TEST(SafeFile, AHighScoreSaveStoppedBeforeTheRenameLeavesTheOldFileWhole) {
    scratch_dir dir;
    const std::string path = dir.file("highscores.txt");
    write_file(path, "keep me\n");
    highscores_set_defaults();
    {
        hook_guard guard;
        EXPECT_THROW(highscores_write(path.c_str()), save_stopped);
    }
    EXPECT_EQ(read_file(path), "keep me\n");
}

TEST(SafeFile, AFolderThatCannotTakeTheNewFileIsFatalWithTheFileName) {
    scratch_dir dir;
    const std::string path = dir.file("missing/options.txt");
    options_record record{};
    options_set_defaults(&record);
    EXPECT_EQ(fatal_message_of([&] { options_write(&record, path.c_str()); }),
              "failed to open " + path + ": No such file or directory\n");
}

TEST(SafeFile, AFailedRenameKeepsTheOldFileAndIsFatal) {
    scratch_dir dir;
    // A non-empty folder in the file's place cannot be renamed over.
    const std::string path = dir.file("highscores.txt");
    std::filesystem::create_directory(path);
    write_file(path + "/inside", "x");
    highscores_set_defaults();
    const std::string message = fatal_message_of([&] { highscores_write(path.c_str()); });
    EXPECT_EQ(message.rfind("failed to open " + path + ": ", 0), 0u) << message;
    EXPECT_TRUE(std::filesystem::is_directory(path));
    EXPECT_FALSE(std::filesystem::exists(path + ".new"));
}
