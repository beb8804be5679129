// High scores: the table, its insertion rule and the ranks. The file and the
// on-screen name entry land with the front end; until then a run starts from
// the default table and name entry returns to the main menu at any key.
#include "ui/highscores.h"

#include "app/game_state.h"

#include <cmath>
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

void entry_key(const game_state_table *, int) { enter_main_menu(); }

} // namespace

const game_state_table high_score_entry_state = {
    state_ignore_tick,     state_ignore_tick, state_ignore_position, state_ignore_position,
    state_ignore_position, entry_key,         state_ignore_pad,
};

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

bool highscore_qualifies(int score) { return score > high_scores[NUM_HIGH_SCORES - 1].score; }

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
    const float g = std::fmin(std::fmax((1.f - std::cos((f - lo) * static_cast<float>(M_PI))) * 0.5f, 0.f), 1.f);
    const float *k_lo = lo == 0.f ? LOW_COLOR : HIGH_COLOR;
    const float *k_hi = hi == 0.f ? LOW_COLOR : HIGH_COLOR;
    result.red = (1.f - g) * k_lo[0] + g * k_hi[0];
    result.green = (1.f - g) * k_lo[1] + g * k_hi[1];
    result.blue = (1.f - g) * k_lo[2] + g * k_hi[2];
    return result;
}

void high_score_entry_reset() {}
