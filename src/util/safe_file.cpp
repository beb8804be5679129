// Writing a file through a new file and a rename.
#include "util/safe_file.h"

#include <cerrno>
#include <climits>
#include <cstring>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace {

constexpr const char *NEW_SUFFIX = ".new";
constexpr int MAX_LINKS = 40; // links followed before a chain counts as a loop, as the kernel does

void (*before_rename_hook)(const char *) = nullptr;

// The file a save of path replaces: path itself, or the file its chain of
// symbolic links leads to, which need not exist yet (a relative link is read
// from the folder the link lies in). Empty, with errno set, when the chain
// cannot be followed to its end.
std::string target_of(const char *path) {
    std::string at = path;
    char link[PATH_MAX];
    for (int hops = 0; hops < MAX_LINKS; hops++) {
        const ssize_t length = readlink(at.c_str(), link, sizeof link);
        if (length < 0)
            return at; // not a link: this is the file (or where it will be)
        if (static_cast<size_t>(length) == sizeof link) {
            errno = ENAMETOOLONG;
            return "";
        }
        std::string next(link, static_cast<size_t>(length));
        const size_t slash = at.rfind('/');
        if (next[0] != '/' && slash != std::string::npos)
            next = at.substr(0, slash + 1) + next;
        at = next;
    }
    errno = ELOOP;
    return "";
}

std::string failure(const char *what, const std::string &path, int error) {
    return std::string("failed to ") + what + " " + path + ": " + std::strerror(error) + "\n";
}

} // namespace

std::string safe_file_replace(const char *path, const std::function<void(FILE *file)> &write) {
    const std::string target = target_of(path);
    if (target.empty())
        return failure("open", path, errno);
    // A file the player made private stays private: the new one takes its bits.
    struct stat old_file;
    const bool replacing = stat(target.c_str(), &old_file) == 0;
    const std::string new_path = target + NEW_SUFFIX;
    FILE *file = std::fopen(new_path.c_str(), "w");
    if (!file)
        return failure("open", target, errno);

    errno = 0;
    write(file);
    int error = 0;
    if (std::ferror(file) || std::fflush(file) != 0 ||
        (replacing && fchmod(fileno(file), old_file.st_mode & 07777) != 0) ||
        fsync(fileno(file)) != 0)
        error = errno ? errno : EIO;
    if (std::fclose(file) != 0 && !error)
        error = errno ? errno : EIO;
    if (error) {
        std::remove(new_path.c_str());
        return failure("write", target, error);
    }
    if (before_rename_hook)
        before_rename_hook(new_path.c_str());
    if (std::rename(new_path.c_str(), target.c_str()) != 0) {
        error = errno;
        std::remove(new_path.c_str());
        return failure("rename", new_path + " to " + target, error);
    }
    return "";
}

void safe_file_set_before_rename_hook(void (*hook)(const char *)) {
    before_rename_hook = hook;
}
