// Choosing between the data folder and the player's own folder for the files
// the game writes.
#include "core/user_file.h"

#include "core/data_folder.h"
#include "util/fatal.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

constexpr const char *GAME_FOLDER = "kelvaris";
constexpr mode_t PRIVATE_FOLDER_MODE = 0700; // what the XDG base directory rules ask for

bool absolute(const char *path) {
    return path && path[0] == '/';
}

// Files stay beside the data unless the game is installed (a system folder is
// never written into, not even by root) or the data folder is read-only.
bool in_data_folder() {
    return !data_folder_is_installed() && access(".", W_OK) == 0;
}

// Creates every missing folder of path; 0 or the system's error number.
int make_folders(const std::string &path) {
    for (size_t at = 1; at <= path.size(); at++) {
        if (at < path.size() && path[at] != '/')
            continue;
        const std::string prefix = path.substr(0, at);
        if (mkdir(prefix.c_str(), PRIVATE_FOLDER_MODE) != 0 && errno != EEXIST)
            return errno;
    }
    struct stat info;
    if (stat(path.c_str(), &info) != 0)
        return errno;
    return S_ISDIR(info.st_mode) ? 0 : ENOTDIR;
}

} // namespace

std::string user_file_home() {
    const char *home = std::getenv("HOME");
    if (!absolute(home)) {
        const passwd *account = getpwuid(getuid());
        home = account ? account->pw_dir : nullptr;
    }
    return absolute(home) ? home : "";
}

std::string user_file_home_folder() {
    const char *xdg = std::getenv("XDG_DATA_HOME");
    if (absolute(xdg))
        return std::string(xdg) + "/" + GAME_FOLDER;
    const std::string home = user_file_home();
    if (home.empty())
        return "";
    return home + "/.local/share/" + GAME_FOLDER;
}

std::string user_file_path(const char *name) {
    if (in_data_folder())
        return name;
    const std::string folder = user_file_home_folder();
    return folder.empty() ? std::string() : folder + "/" + name;
}

std::string user_file_path_to_write(const char *name) {
    if (in_data_folder())
        return name;
    const std::string folder = user_file_home_folder();
    if (folder.empty())
        fatal_error("failed to open %s: %s\n", name, "no home folder (HOME is not set)");
    const std::string path = folder + "/" + name;
    const int error = make_folders(folder);
    if (error)
        fatal_error("failed to open %s: %s\n", path.c_str(), std::strerror(error));
    return path;
}
