// Finding the data folder: an installed game's own share/kelvaris wins over
// any data/ of the folder it was started from; a checkout's build reads data/.
#include "core/data_folder.h"

#include "test_support.h"

#include <filesystem>

namespace fs = std::filesystem;

TEST(DataFolder, InstalledFolderOrCheckoutDataOrFatal) {
    struct {
        const char *name;
        bool installed_exists, data_exists;
        const char *entered; // relative to the scratch folder; "" when fatal
        // Compared only when a folder is entered; the fatal case does not look at it.
        int is_installed;
    } cases[] = {
        {"installed game started from its prefix", true, false, "prefix/share/kelvaris", 1},
        {"installed game started beside an unrelated data/", true, true, "prefix/share/kelvaris",
         1},
        {"build started from a checkout", false, true, "start/data", 0},
        {"neither", false, false, "", 0},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        scratch_dir dir;
        fs::create_directories(dir.file("prefix/bin"));
        fs::create_directories(dir.file("start"));
        if (c.installed_exists)
            fs::create_directories(dir.file("prefix/share/kelvaris"));
        if (c.data_exists)
            fs::create_directories(dir.file("start/data"));
        // Only the path is made up, no file is created there, so the installed folder has to be
        // found from the executable's name: prefix/bin/kelvaris leads to prefix/share/kelvaris.
        const std::string executable = dir.file("prefix/bin/kelvaris");
        // Starting in start/ makes a relative data/ mean start/data, which exists only in the
        // cases that ask for it.
        in_directory(dir.file("start"), [&] {
            if (*c.entered) {
                data_folder_enter_from(executable);
                // Both sides are made canonical so that a scratch folder reached through a
                // symbolic link still compares equal.
                EXPECT_EQ(fs::canonical(current_directory()), fs::canonical(dir.file(c.entered)));
                EXPECT_EQ(data_folder_is_installed(), c.is_installed);
            } else {
                EXPECT_EQ(fatal_message_of([&] { data_folder_enter_from(executable); }),
                          "chdir to `data/' failed: No such file or directory\n");
                // A failed entry must leave the working directory where it was.
                EXPECT_EQ(fs::canonical(current_directory()), fs::canonical(dir.file("start")));
            }
        });
    }
}
