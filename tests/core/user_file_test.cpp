// Where the player's files go: beside the data of a checkout, or in the
// player's own data folder for an installed game or a read-only data folder.
#include "core/user_file.h"

#include "core/data_folder.h"
#include "test_support.h"

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

// A scratch folder with an installed tree (prefix/bin, prefix/share/kelvaris),
// a checkout (checkout/data) and a home folder.
struct user_file_fixture : ::testing::Test {
    // Has to be declared before home, whose initializer already uses it.
    scratch_dir dir;
    std::string home = dir.file("home");
    // The xdg folder is left out on purpose: tests look at whether it appears.
    void SetUp() override {
        fs::create_directories(dir.file("prefix/bin"));
        fs::create_directories(dir.file("prefix/share/kelvaris"));
        fs::create_directories(dir.file("checkout/data"));
        fs::create_directories(home);
    }
    // Runs fn inside the installed game's data folder.
    template <typename Fn> void installed(Fn fn) {
        in_directory(dir.path, [&] {
            // Only the path of the program matters; no file exists there. From prefix/bin it has
            // to find prefix/share/kelvaris.
            data_folder_enter_from(dir.file("prefix/bin/kelvaris"));
            // A failure leaves only this lambda, so fn is skipped while the rest of the test goes
            // on.
            ASSERT_EQ(data_folder_is_installed(), 1);
            fn();
        });
    }
    // Runs fn inside a checkout's data folder.
    template <typename Fn> void checkout(Fn fn) {
        in_directory(dir.file("checkout"), [&] {
            // There is no build folder in the scratch tree either; the path alone has to lead to
            // checkout/data.
            data_folder_enter_from(dir.file("checkout/build/kelvaris"));
            ASSERT_EQ(data_folder_is_installed(), 0);
            fn();
        });
    }
};

} // namespace

TEST_F(user_file_fixture, CheckoutKeepsFilesInItsDataFolder) {
    // Set although a checkout should ignore it, so that a wrong choice would show up as a created
    // folder.
    scoped_env xdg("XDG_DATA_HOME", dir.file("xdg").c_str());
    checkout([&] {
        // A bare name is enough because the data folder is the current folder at this point.
        EXPECT_EQ(user_file_path("options.txt"), "options.txt");
        EXPECT_EQ(user_file_path_to_write("highscores.txt"), "highscores.txt");
    });
    EXPECT_FALSE(fs::exists(dir.file("xdg"))) << "a checkout creates no folder of the player's";
}

TEST_F(user_file_fixture, InstalledGameUsesThePlayersDataFolder) {
    struct {
        const char *name;
        std::optional<std::string> xdg; // nullopt: unset
        std::string folder;
    } cases[] = {
        {"XDG_DATA_HOME set", dir.file("xdg"), dir.file("xdg/kelvaris")},
        {"XDG_DATA_HOME unset", std::nullopt, home + "/.local/share/kelvaris"},
        {"XDG_DATA_HOME empty", "", home + "/.local/share/kelvaris"},
        {"XDG_DATA_HOME relative, which the rules say to ignore", "xdg",
         home + "/.local/share/kelvaris"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // A null value stands for an unset variable, which is a separate case from an empty one.
        scoped_env xdg("XDG_DATA_HOME", c.xdg ? c.xdg->c_str() : nullptr);
        scoped_env home_env("HOME", home.c_str());
        installed([&] {
            // The lookup has to come before the write, since the write creates the folder whose
            // absence is tested next.
            EXPECT_EQ(user_file_path("options.txt"), c.folder + "/options.txt");
            EXPECT_FALSE(fs::exists(c.folder)) << "reading creates nothing";
            EXPECT_EQ(user_file_path_to_write("dump-0.bin"), c.folder + "/dump-0.bin");
            ASSERT_TRUE(fs::is_directory(c.folder)) << "writing creates the folder";
        });
        // Three of the cases share the folder under home, so one left behind would break the next
        // case's check that reading creates nothing.
        fs::remove_all(dir.file("xdg"));
        fs::remove_all(home + "/.local");
    }
}

TEST_F(user_file_fixture, CreatedFoldersArePrivateAndExistingOnesAreKept) {
    scoped_env xdg("XDG_DATA_HOME", nullptr);
    scoped_env home_env("HOME", home.c_str());
    fs::create_directories(home + "/.local");
    // Sets the mode explicitly, because the umask affects what create_directories gives.
    chmod((home + "/.local").c_str(), 0755);
    installed([&] { user_file_path_to_write("options.txt"); });
    struct stat info;
    ASSERT_EQ(stat((home + "/.local/share/kelvaris").c_str(), &info), 0);
    // The mask drops the file type bits. Both folders created on the way, share and kelvaris, must
    // be open to their owner only.
    EXPECT_EQ(info.st_mode & 0777, 0700u);
    ASSERT_EQ(stat((home + "/.local/share").c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0700u);
    ASSERT_EQ(stat((home + "/.local").c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0755u) << "an existing folder keeps its mode";
    // A second write finds the folder there.
    installed([&] {
        EXPECT_EQ(user_file_path_to_write("options.txt"),
                  home + "/.local/share/kelvaris/options.txt");
    });
}

TEST_F(user_file_fixture, AFolderThatCannotBeCreatedIsFatal) {
    // A plain file where a folder is needed stops even root, whom missing permissions would not.
    write_file(dir.file("not-a-folder"), "x");
    scoped_env xdg("XDG_DATA_HOME", dir.file("not-a-folder/xdg").c_str());
    installed([&] {
        // Asking for the path to read does not touch the disk in a way that fails; only the write
        // is fatal.
        EXPECT_EQ(user_file_path("options.txt"), dir.file("not-a-folder/xdg/kelvaris/options.txt"));
        EXPECT_EQ(fatal_message_of([] { user_file_path_to_write("options.txt"); }),
                  "failed to open " + dir.file("not-a-folder/xdg/kelvaris/options.txt") +
                      ": Not a directory\n");
    });
}

TEST_F(user_file_fixture, RelativeHomeFallsBackToTheAccountsHomeFolder) {
    scoped_env xdg("XDG_DATA_HOME", nullptr);
    scoped_env home_env("HOME", "relative/home");
    // The expected folder comes from the account database, so the test works for whoever runs it.
    // Only the lookup for reading is called, so nothing is created in that real home folder.
    const passwd *account = getpwuid(getuid());
    ASSERT_NE(account, nullptr);
    installed([&] {
        EXPECT_EQ(user_file_path("options.txt"),
                  std::string(account->pw_dir) + "/.local/share/kelvaris/options.txt");
    });
}

TEST_F(user_file_fixture, ReadOnlyCheckoutDataFolderUsesThePlayersFolder) {
    // Root writes into read-only folders, so the check runs in a child that
    // is an ordinary user (nobody) when the suite runs as root.
    fs::permissions(dir.path, fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec |
                                  fs::perms::others_read | fs::perms::others_exec);
    // Without write permission the checkout can still be entered and read, so it still counts as a
    // checkout but cannot hold the player's files.
    for (const char *sub : {"checkout", "checkout/data", "prefix", "prefix/bin"})
        chmod(dir.file(sub).c_str(), 0555);
    scoped_env xdg("XDG_DATA_HOME", dir.file("xdg").c_str());
    checkout([&] {
        // The group is changed before the user, because an ordinary user may no longer change it.
        // Exit code 3 means the switch failed and 1 means the path was wrong. The switch stays in
        // the child, so the suite keeps its own user.
        EXPECT_EXIT(
            {
                if (geteuid() == 0 && (setgid(65534) != 0 || setuid(65534) != 0))
                    std::_Exit(3);
                std::_Exit(
                    user_file_path("options.txt") == dir.file("xdg/kelvaris/options.txt") ? 0 : 1);
            },
            ::testing::ExitedWithCode(0), "");
    });
    // Entries can be removed only from a writable folder, so the modes are put back before the
    // scratch folder is cleared away.
    for (const char *sub : {"checkout", "checkout/data", "prefix", "prefix/bin"})
        chmod(dir.file(sub).c_str(), 0755);
}
