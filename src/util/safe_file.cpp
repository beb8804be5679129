// Writing a file through a new file and a rename.
#include "util/safe_file.h"

#include "util/fatal.h"

#include <cerrno>
#include <cstring>
#include <string>
#include <unistd.h>

namespace {

constexpr const char *NEW_SUFFIX = ".new";

void (*before_rename_hook)(const char *) = nullptr;

std::string new_path_of(const char *path) {
    return std::string(path) + NEW_SUFFIX;
}

[[noreturn]] void fail(const char *path, int error) {
    fatal_error("failed to open %s: %s\n", path, std::strerror(error));
}

} // namespace

FILE *safe_file_begin(const char *path) {
    const std::string new_path = new_path_of(path);
    FILE *file = std::fopen(new_path.c_str(), "w");
    if (!file)
        fail(path, errno);
    return file;
}

void safe_file_commit(FILE *file, const char *path) {
    const std::string new_path = new_path_of(path);
    int error = 0;
    if (std::ferror(file) || std::fflush(file) != 0 || fsync(fileno(file)) != 0)
        error = errno ? errno : EIO;
    if (std::fclose(file) != 0 && !error)
        error = errno ? errno : EIO;
    if (error) {
        std::remove(new_path.c_str());
        fail(path, error);
    }
    if (before_rename_hook)
        before_rename_hook(new_path.c_str());
    if (std::rename(new_path.c_str(), path) != 0) {
        error = errno;
        std::remove(new_path.c_str());
        fail(path, error);
    }
}

void safe_file_set_before_rename_hook(void (*hook)(const char *)) {
    before_rename_hook = hook;
}
