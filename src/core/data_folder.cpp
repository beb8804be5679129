// Locating the data folder: the installed one beside the executable, or data/
// of a checkout.
#include "core/data_folder.h"

#include "util/fatal.h"

#include <cerrno>
#include <climits>
#include <cstring>
#include <unistd.h>

namespace {

constexpr const char *CHECKOUT_DATA_DIRECTORY = "data/";
// The installed data folder relative to the executable's folder, from the
// build's installation layout (normally "../share/kelvaris").
constexpr const char *INSTALLED_DATA_FROM_BIN = KELVARIS_INSTALLED_DATA_FROM_BIN;

int installed = 0;

std::string folder_of(const std::string &path) {
    const size_t slash = path.rfind('/');
    return slash == std::string::npos ? std::string("./") : path.substr(0, slash + 1);
}

} // namespace

void data_folder_enter() {
    char exe[PATH_MAX];
    const ssize_t length = readlink("/proc/self/exe", exe, sizeof exe - 1);
    data_folder_enter_from(length > 0 ? std::string(exe, static_cast<size_t>(length)) : "");
}

void data_folder_enter_from(const std::string &executable_path) {
    installed = 0;
    if (!executable_path.empty()) {
        const std::string installed_data = folder_of(executable_path) + INSTALLED_DATA_FROM_BIN;
        if (chdir(installed_data.c_str()) == 0) {
            installed = 1;
            return;
        }
    }
    if (chdir(CHECKOUT_DATA_DIRECTORY) != 0)
        fatal_error("chdir to `%s' failed: %s\n", CHECKOUT_DATA_DIRECTORY, std::strerror(errno));
}

int data_folder_is_installed() {
    return installed;
}
