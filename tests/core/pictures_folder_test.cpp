// The player's pictures folder, from user-dirs.dirs as xdg-user-dirs writes
// it, else ~/Pictures.
#include "core/pictures_folder.h"

#include "test_support.h"

#include <filesystem>

// The value must be quoted and be absolute or start with $HOME as a whole word, so $HOMEWORK does
// not count. A backslash escapes the next character, a slash at the end is dropped, and the last
// valid line wins. An empty result means no folder was found.
TEST(PicturesFolder, TheLinesOfUserDirs) {
    const std::string home = "/home/ada";
    struct {
        const char *text, *expected;
    } cases[] = {
        {"XDG_PICTURES_DIR=\"$HOME/Pictures\"\n", "/home/ada/Pictures"},
        {"XDG_PICTURES_DIR=\"$HOME/Bilder\"\n", "/home/ada/Bilder"},
        {"XDG_PICTURES_DIR=\"/srv/photos/\"\n", "/srv/photos"},
        {"XDG_PICTURES_DIR=\"$HOME/My\\ Pictures\"\n", "/home/ada/My Pictures"},
        {"XDG_PICTURES_DIR=\"$HOME/Quote\\\"d\"\n", "/home/ada/Quote\"d"},
        {"  XDG_PICTURES_DIR = \"$HOME/Spaced\"\n", "/home/ada/Spaced"},
        {"XDG_PICTURES_DIR=\"$HOME/\"\n", "/home/ada"},
        {"XDG_PICTURES_DIR=\"$HOME\"\n", "/home/ada"},
        {"# XDG_PICTURES_DIR=\"$HOME/Commented\"\nXDG_MUSIC_DIR=\"$HOME/Music\"\n", ""},
        {"XDG_PICTURES_DIR=\"$HOMEWORK/Pictures\"\n", ""},
        {"XDG_PICTURES_DIR=\"relative/Pictures\"\n", ""},
        {"XDG_PICTURES_DIR=$HOME/Unquoted\n", ""},
        {"XDG_PICTURES_DIR=\"$HOME/First\"\nXDG_PICTURES_DIR=\"$HOME/Last\"\n", "/home/ada/Last"},
        {"", ""},
    };
    for (const auto &c : cases)
        EXPECT_EQ(pictures_folder_from_user_dirs(c.text, home), c.expected) << c.text;
    EXPECT_EQ(pictures_folder_from_user_dirs("XDG_PICTURES_DIR=\"$HOME/Pictures\"\n", ""), "")
        << "no home to stand for $HOME";
}

// Each call gives a different answer as the files and variables change, so pictures_folder must
// look them up anew and not remember its first result.
TEST(PicturesFolder, FromTheConfigFolderElsePictures) {
    scratch_dir dir;
    const std::string home = dir.file("home");
    std::filesystem::create_directories(home + "/.config");
    scoped_env home_env("HOME", home.c_str());
    scoped_env config_env("XDG_CONFIG_HOME", nullptr);
    EXPECT_EQ(pictures_folder(), home + "/Pictures") << "without user-dirs.dirs";

    // XDG_CONFIG_HOME has no value at this point, so the file is looked for in .config below HOME.
    write_file(home + "/.config/user-dirs.dirs", "XDG_PICTURES_DIR=\"$HOME/Bilder\"\n");
    EXPECT_EQ(pictures_folder(), home + "/Bilder");

    std::filesystem::create_directories(dir.file("config"));
    write_file(dir.file("config/user-dirs.dirs"), "XDG_PICTURES_DIR=\"/srv/photos\"\n");
    // The file in .config is still there and names Bilder; the folder from the variable has to win
    // over it.
    scoped_env moved("XDG_CONFIG_HOME", dir.file("config").c_str());
    EXPECT_EQ(pictures_folder(), "/srv/photos");
}
