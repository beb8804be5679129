// The replays folder: listing, adding, removing and letting go.
#include "core/replay_store.h"

#include "core/highscores.h"
#include "core/user_file.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Keeps one replay file per game in a folder and decides which may go. Listing does most of the
// work: it reads the header of each file, sorts newest first, then matches games to rows of the
// global high_scores table. Pruning lists afresh and relies on both that order and those matches,
// so the table must already hold its current rows, or a replay that earned a place counts as
// having none. Adding picks an unused name and does not prune.
constexpr mode_t FOLDER_MODE = 0700;

bool ends_with(const std::string &s, const char *suffix) {
    const size_t n = std::strlen(suffix);
    return s.size() >= n && s.compare(s.size() - n, n, suffix) == 0;
}

// The high-score row a game made: its name, level, wave and score.
bool made_row(const replay_header &h, const high_score &row) {
    // A game without an entered name matches no row. The header counts level and wave from 0 and
    // the table from 1, so final_level 4 matches a row with level 5.
    return h.name[0] != '\0' && std::strncmp(h.name, row.name, REPLAY_NAME_LENGTH) == 0 &&
           h.final_level + 1 == row.level && h.final_wave + 1 == row.wave &&
           h.final_score == row.score;
}

// Each row of the table, best first, takes the newest replay of its game
// that no row above took.
void assign_rows(std::vector<replay_entry> *entries) {
    for (replay_entry &e : *entries)
        e.table_row = -1;
    for (int row = 0; row < NUM_HIGH_SCORES; row++) {
        for (replay_entry &e : *entries) {
            // A replay holds at most one row, so two identical rows take the two newest matching
            // replays.
            if (e.problem.empty() && e.table_row < 0 && made_row(e.header, high_scores[row])) {
                e.table_row = row;
                break;
            }
        }
    }
}

// A date as strftime writes it, in UTC or the local time.
std::string format_date(int64_t date, const char *format, bool utc) {
    const time_t t = static_cast<time_t>(date);
    tm parts{};
    if (utc)
        gmtime_r(&t, &parts);
    else
        localtime_r(&t, &parts);
    char text[64];
    std::strftime(text, sizeof text, format, &parts);
    return text;
}

} // namespace

std::string replay_store_file_name(int64_t date) {
    // UTC keeps the name independent of the local time zone: date 0 gives "19700101-000000.kvr".
    return format_date(date, "%Y%m%d-%H%M%S", true) + REPLAY_SUFFIX;
}

std::string replay_store_shown_date(int64_t date) {
    return format_date(date, "%Y-%m-%d %H:%M", false);
}

std::vector<replay_entry> replay_store_list() {
    std::vector<replay_entry> entries;
    const std::string folder = user_file_path(REPLAY_FOLDER);
    if (folder.empty())
        return entries;
    DIR *dir = opendir(folder.c_str());
    if (!dir)
        return entries;
    while (const dirent *d = readdir(dir)) {
        const std::string name = d->d_name;
        if (!ends_with(name, REPLAY_SUFFIX) || name[0] == '.')
            continue;
        replay_entry e;
        e.file_name = name;
        e.path = folder + "/" + name;
        struct stat info;
        if (stat(e.path.c_str(), &info) != 0 || !S_ISREG(info.st_mode))
            continue;
        e.problem = replay_read_file_header(e.path.c_str(), &e.header);
        // An unreadable file has no date of its own, so its modification time places it in the
        // list.
        e.date = e.problem.empty() ? e.header.date : static_cast<int64_t>(info.st_mtime);
        e.table_row = -1;
        entries.push_back(e);
    }
    closedir(dir);
    // Games of one second: "-2" came after the plain name, "-10" after "-9".
    std::sort(entries.begin(), entries.end(), [](const replay_entry &a, const replay_entry &b) {
        if (a.date != b.date)
            return a.date > b.date;
        if (a.file_name.size() != b.file_name.size())
            return a.file_name.size() > b.file_name.size();
        return a.file_name > b.file_name;
    });
    // Must follow the sort, since each row takes the first match it meets.
    assign_rows(&entries);
    return entries;
}

std::string replay_store_add(const replay_recording &recording, std::string *path) {
    const std::string folder = user_file_path_to_write(REPLAY_FOLDER);
    if (mkdir(folder.c_str(), FOLDER_MODE) != 0 && errno != EEXIST)
        return "failed to open " + folder + ": " + std::strerror(errno) + "\n";
    // Two games begun in one second get names of their own.
    const std::string base = replay_store_file_name(recording.header.date);
    const std::string stem = base.substr(0, base.size() - std::strlen(REPLAY_SUFFIX));
    std::string candidate = folder + "/" + base;
    // If the plain name and "-2" both exist, the loop stops at "-3".
    for (int n = 2; access(candidate.c_str(), F_OK) == 0; n++)
        candidate = folder + "/" + stem + "-" + std::to_string(n) + REPLAY_SUFFIX;
    *path = candidate;
    return replay_write_file(candidate.c_str(), recording);
}

std::string replay_store_remove(const std::string &path) {
    if (std::remove(path.c_str()) != 0)
        return "failed to remove " + path + ": " + std::strerror(errno) + "\n";
    return "";
}

int replay_store_prune() {
    const std::vector<replay_entry> entries = replay_store_list();
    int readable = 0, removed = 0;
    for (const replay_entry &e : entries) {
        // Unreadable files are skipped before the count, so they use up none of the ten places.
        if (!e.problem.empty())
            continue;
        readable++;
        // Replays with a row count too: of 12 readable ones, the 11th stays only if it holds a
        // row.
        if (e.table_row >= 0 || readable <= REPLAYS_KEPT_NEWEST)
            continue;
        // A failed removal is left out of the count and does not stop the rest.
        if (replay_store_remove(e.path).empty())
            removed++;
    }
    return removed;
}
