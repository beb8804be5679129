// High scores: the table, its file, its insertion rule and the ranks.
#include "core/highscores.h"

#include "core/user_file.h"
#include "util/fatal.h"
#include "util/parser.h"
#include "util/safe_file.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

high_score high_scores[NUM_HIGH_SCORES];
int newest_entry = -1;

namespace {

struct rank_row {
    int below;
    const char *name;
};

constexpr rank_row RANKS[] = {
    {9000, "Patzer"}, {22500, "Novice"}, {45000, "Average"}, {90000, "Good"},
    {135000, "Pro"},  {225000, "Elite"}, {450000, "*GOD*"},
};
constexpr const char *TOP_RANK = "Bot";
constexpr float RED_SCORE = 80000.f; // scores from here on show in pure rank red
constexpr float LOW_COLOR[3] = {1.f, .2f, .2f};
constexpr float HIGH_COLOR[3] = {.2f, .2f, 1.f};
constexpr const char *DEFAULT_TAGS[NUM_HIGH_SCORES] = {"KEL", "VAR", "ISS", "ZAP", "ORB",
                                                       "NEO", "DOT", "FLY", "SUB", "AAA"};
constexpr int MAX_LINE = 255; // characters of a line, its line feed aside
// Room for a whole line, its line feed and the terminating zero, so that a
// line of 255 characters ends with its own line feed rather than leaving it
// for the next read.
constexpr int LINE_BUFFER = MAX_LINE + 2;
constexpr const char *READ_ERROR = "error reading highscore file";
constexpr const char *HIGH_SCORE_FILE = "highscores.txt";

// Reads one "name level wave score" line into entry; false when it is malformed.
bool parse_line(char *line, high_score *entry) {
    char *save = nullptr;
    const char *name = strtok_r(line, " ", &save);
    if (!name || std::strlen(name) > HIGH_SCORE_NAME_LENGTH)
        return false;
    int values[3];
    for (int &value : values) {
        const char *field = strtok_r(nullptr, " ", &save);
        if (!field)
            return false;
        int32_t number;
        if (!scan_leading_int(field, &number)) // no number, or one beyond an int
            return false;
        value = number;
    }
    std::memset(entry->name, 0, sizeof entry->name);
    std::memcpy(entry->name, name, std::strlen(name));
    entry->level = values[0];
    entry->wave = values[1];
    entry->score = values[2];
    return true;
}

} // namespace

void highscores_set_defaults() {
    int score = 100000;
    for (int i = 0; i < NUM_HIGH_SCORES; i++) {
        high_score &row = high_scores[i];
        row.score = score;
        row.level = (9 - i) / 7 + 1;
        row.wave = (9 - i) % 7 + 1;
        std::memcpy(row.name, DEFAULT_TAGS[i], sizeof row.name);
        score -= (10 - i) * (10 - i) * 250;
    }
    newest_entry = -1;
}

int highscores_read(const char *path) {
    FILE *file = std::fopen(path, "r");
    if (!file)
        return 0;
    // Read into a copy, so a refused file leaves nothing half-read behind.
    high_score table[NUM_HIGH_SCORES];
    char line[LINE_BUFFER];
    for (high_score &entry : table) {
        if (!std::fgets(line, sizeof line, file) || std::strcspn(line, "\n") > MAX_LINE ||
            !parse_line(line, &entry)) {
            std::fclose(file);
            fatal_error("%s", READ_ERROR);
        }
    }
    std::fclose(file);
    std::memcpy(high_scores, table, sizeof table);
    return 1;
}

std::string highscores_write(const char *path) {
    return safe_file_replace(path, [](FILE *file) {
        for (const high_score &entry : high_scores)
            std::fprintf(file, "%s %d %d %d\n", entry.name, entry.level, entry.wave, entry.score);
    });
}

void highscores_load() {
    if (!highscores_read(user_file_path(HIGH_SCORE_FILE).c_str()))
        highscores_set_defaults();
}

std::string highscores_save() {
    return highscores_write(user_file_path_to_write(HIGH_SCORE_FILE).c_str());
}

bool highscore_qualifies(int score) {
    return score > high_scores[NUM_HIGH_SCORES - 1].score;
}

void highscore_insert(const char *name, int score, int level, int wave) {
    if (!highscore_qualifies(score))
        return;
    int row = NUM_HIGH_SCORES - 2;
    while (row >= 0 && high_scores[row].score <= score)
        row--;
    const int insert_at = row + 1;
    for (int i = NUM_HIGH_SCORES - 1; i > insert_at; i--)
        high_scores[i] = high_scores[i - 1];
    high_score &entry = high_scores[insert_at];
    entry.score = score;
    entry.level = level;
    entry.wave = wave;
    std::memcpy(entry.name, name, 3);
    entry.name[3] = '\0';
    newest_entry = insert_at;
}

score_rank_result score_rank(int score) {
    score_rank_result result{TOP_RANK, 0.f, 0.f, 0.f};
    for (const rank_row &rank : RANKS) {
        if (rank.below > score) {
            result.name = rank.name;
            break;
        }
    }
    const float v = std::fmin(score / RED_SCORE, 1.f);
    const float f = 1.f - v;
    const float lo = std::floor(f), hi = std::ceil(f);
    const float g = std::fmin(
        std::fmax((1.f - std::cos((f - lo) * static_cast<float>(M_PI))) * 0.5f, 0.f), 1.f);
    const float *k_lo = lo == 0.f ? LOW_COLOR : HIGH_COLOR;
    const float *k_hi = hi == 0.f ? LOW_COLOR : HIGH_COLOR;
    result.red = (1.f - g) * k_lo[0] + g * k_hi[0];
    result.green = (1.f - g) * k_lo[1] + g * k_hi[1];
    result.blue = (1.f - g) * k_lo[2] + g * k_hi[2];
    return result;
}
