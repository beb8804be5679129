// High scores: the table, its file, its insertion rule, the ranks and the
// table as the main menu draws it.
#include "ui/highscores.h"

#include "app/display.h"
#include "app/fatal.h"
#include "app/user_file.h"
#include "ui/font_render.h"
#include "util/parser.h"
#include "util/safe_file.h"

#include <GL/gl.h>
#include <SDL/SDL.h>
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

constexpr const char *PLACE_NAMES[NUM_HIGH_SCORES] = {"1ST", "2ND", "3RD", "4TH", "5TH",
                                                      "6TH", "7TH", "8TH", "9TH", "10TH"};
// Column edges of the table, from its x.
constexpr float COLUMN_OFFSETS[5] = {40.f, 140.f, 230.f, 320.f, 400.f};
constexpr float SLIDE_STEP = 25.f;  // units a row starts further up per unit of slide
constexpr float HEADER_ROWS = 11.f; // the header slides as if it were row -1
constexpr int SCORE_DIGITS = 6;
constexpr float HEADER_COLOR[3] = {0.8f, 0.8f, 1.0f};
constexpr float ROW_COLOR[3] = {0.6f, 0.6f, 1.0f};
constexpr float NEWEST_PULSE = 0.2f; // radians per millisecond of the newest row's pulse

const font_render_info *table_font = nullptr;
int table_digit_widths[10];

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

// Draws text with its left edge where centring between a and b puts it.
void draw_centered(int a, int b, int y, const char *text) {
    const int width = font_text_width(table_font, "%s", text);
    font_draw_text(table_font, static_cast<int>((a + b - width) * 0.5f), y, 1.f, "%s", text);
}

// The score with its last digit ending at right: each digit centred in a cell
// as wide as a 0, at most six digits.
void draw_score(int right, int y, int score) {
    const int w0 = table_digit_widths[0];
    unsigned value = score < 0 ? 0u : static_cast<unsigned>(score);
    for (int k = SCORE_DIGITS - 1; k >= 0; k--) {
        const int digit = static_cast<int>(value % 10);
        const int cell = right - SCORE_DIGITS * w0 + k * w0;
        font_draw_text(table_font, cell + (w0 - table_digit_widths[digit]) / 2, y, 1.f, "%c",
                       '0' + digit);
        value /= 10;
        if (value == 0)
            break;
    }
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
    table_font = font_small;
    for (int d = 0; d < 10; d++)
        table_digit_widths[d] = font_text_width(table_font, "%c", '0' + d);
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

void highscores_draw_table(float x, float y, float slide) {
    glPushAttrib(GL_ALL_ATTRIB_BITS);
    display_push_virtual_screen();
    int c[5];
    for (int i = 0; i < 5; i++)
        c[i] = static_cast<int>(x + COLUMN_OFFSETS[i]);
    const int line_step = (3 * table_font->size) / 2;

    const int header_y = static_cast<int>(y - slide * SLIDE_STEP * HEADER_ROWS);
    glColor3fv(HEADER_COLOR);
    draw_centered(c[0], c[1], header_y, "NAME");
    draw_centered(c[1], c[2], header_y, "SCORE");
    draw_centered(c[2], c[3], header_y, "LEVEL");
    draw_centered(c[3], c[4], header_y, "RANK");

    char text[32];
    for (int i = 0; i < NUM_HIGH_SCORES; i++) {
        const high_score &entry = high_scores[i];
        const int row_y = static_cast<int>(y + (i + 1) * line_step - slide * SLIDE_STEP * (10 - i));
        if (i == newest_entry) {
            const float s =
                0.5f + 0.5f * std::sin(NEWEST_PULSE * static_cast<float>(SDL_GetTicks()));
            const float d = 1.f - s + 0.6f * s;
            glColor3f(d, d, 1.f);
        } else {
            glColor3fv(ROW_COLOR);
        }
        font_draw_text(table_font, c[0] - font_text_width(table_font, "%s", PLACE_NAMES[i]), row_y,
                       1.f, "%s", PLACE_NAMES[i]);
        draw_centered(c[0], c[1], row_y, entry.name);
        draw_score(c[2], row_y, entry.score);
        std::snprintf(text, sizeof text, "%d/%d", entry.level, entry.wave);
        draw_centered(c[2], c[3], row_y, text);
        const score_rank_result rank = score_rank(entry.score);
        glColor3f(rank.red, rank.green, rank.blue);
        draw_centered(c[3], c[4], row_y, rank.name);
    }
    display_pop_virtual_screen();
    glPopAttrib();
}
