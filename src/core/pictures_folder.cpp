// The pictures folder from the player's user-dirs.dirs. Its lines read
// XDG_PICTURES_DIR="$HOME/yyy" or XDG_PICTURES_DIR="/yyy", where yyy is
// escaped as a shell would take it; nothing else is a valid line.
#include "core/pictures_folder.h"

#include "core/user_file.h"

#include <cstdlib>
#include <fstream>
#include <sstream>

namespace {

// Picks the player's pictures folder by scanning user-dirs.dirs line by line. pictures_folder
// finds the config folder from XDG_CONFIG_HOME or the home folder, reads the text whole and hands
// it to the parser, which keeps the last line that yields a folder. A line that fails any step
// counts as empty. With no usable line the answer is the default folder under home, or empty
// without a home.
constexpr const char *KEY = "XDG_PICTURES_DIR";
constexpr const char *HOME_VARIABLE = "$HOME";
constexpr const char *DEFAULT_FOLDER = "Pictures";

size_t skip_blanks(const std::string &line, size_t at) {
    while (at < line.size() && (line[at] == ' ' || line[at] == '\t'))
        at++;
    return at;
}

// The folder one line names, or empty.
std::string folder_of_line(const std::string &line, const std::string &home) {
    size_t at = skip_blanks(line, 0);
    const std::string key = KEY;
    if (line.compare(at, key.size(), key) != 0)
        return "";
    at = skip_blanks(line, at + key.size());
    if (at >= line.size() || line[at] != '=')
        return "";
    at = skip_blanks(line, at + 1);
    if (at >= line.size() || line[at] != '"')
        return "";
    at++;
    // Searching from the end keeps escaped quotes inside the path. When the opening quote is the
    // only one, close is at - 1 and the line is refused.
    const size_t close = line.rfind('"');
    if (close == std::string::npos || close < at)
        return "";
    std::string folder;
    const std::string home_variable = HOME_VARIABLE;
    if (line.compare(at, home_variable.size(), home_variable) == 0) {
        at += home_variable.size();
        if ((at < close && line[at] != '/') || home.empty())
            return ""; // $HOMEWORK is no folder of $HOME's
        folder = home;
    } else if (line[at] != '/') {
        return "";
    }
    for (size_t i = at; i < close; i++) {
        if (line[i] == '\\' && i + 1 < close)
            i++;
        folder += line[i];
    }
    while (folder.size() > 1 && folder.back() == '/')
        folder.pop_back();
    return folder;
}

std::string read_text(const std::string &path) {
    // A file that cannot be opened reads as empty text, which names no folder.
    std::ifstream in(path);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

} // namespace

std::string pictures_folder_from_user_dirs(const std::string &text, const std::string &home) {
    std::istringstream lines(text);
    std::string line, found;
    while (std::getline(lines, line)) {
        const std::string folder = folder_of_line(line, home);
        if (!folder.empty())
            found = folder;
    }
    return found;
}

std::string pictures_folder() {
    const std::string home = user_file_home();
    const char *config = std::getenv("XDG_CONFIG_HOME");
    std::string config_folder;
    // A relative path here is ignored in favour of ~/.config.
    if (config && config[0] == '/')
        config_folder = config;
    else if (!home.empty())
        config_folder = home + "/.config";
    if (!config_folder.empty()) {
        const std::string named =
            pictures_folder_from_user_dirs(read_text(config_folder + "/user-dirs.dirs"), home);
        if (!named.empty() && named[0] == '/')
            return named;
    }
    return home.empty() ? "" : home + "/" + DEFAULT_FOLDER;
}
