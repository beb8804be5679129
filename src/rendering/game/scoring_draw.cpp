// Drawing of fixed-width numbers and of the end-of-level and end-of-game
// statistics tables.
#include "rendering/game/scoring_draw.h"

#include "core/highscores.h"
#include "rendering/text/font_render.h"
#include "simulation/game/in_game.h"
#include "simulation/game/scoring.h"

#include <GL/gl.h>
#include <algorithm>

// Lays out numbers in equal cells as wide as the digit 0, and draws the statistics table on top of
// that. draw_stats_table ends each label at one column, moves the origin to the right edge of the
// value column and calls the row's draw_value, which builds its text leftwards from there. The
// value functions read the shown statistics, the score and the game state at the moment of
// drawing. The digit widths must be filled in before any number is drawn, since the cells come
// from them.
int digit_widths[10];

namespace {

constexpr float VALUE_COLUMN = 405.f; // values end 6 digit cells right of here
constexpr float LABEL_RIGHT = 395.f;
constexpr float TITLE_SCALE = 1.4f;
constexpr float RANK_FADE_TICKS = 75.f;

// Draws text ending at the current origin, moving the origin to its start.
void draw_leftwards(const char *text) {
    glTranslatef(static_cast<float>(-font_text_width(font_medium, "%s", text)), 0.f, 0.f);
    font_draw_text(font_medium, 0, 0, 1.f, "%s", text);
}

// Moves the origin left by the given number of digit cells and draws the number there.
void number_leftwards(int value, int pad, int cells) {
    glTranslatef(static_cast<float>(-cells * digit_widths[0]), 0.f, 0.f);
    draw_number(value, pad, cells);
}

// The pieces go from right to left, each moving the origin for the next: 125 seconds draws '',
// then 05, then ', then 2, and reads 2'05''.
void draw_time() {
    draw_leftwards("''");
    number_leftwards(stats_final.shown_time % 60, 1, 2);
    draw_leftwards("'");
    number_leftwards(stats_final.shown_time / 60, 0, 2);
}

void draw_accuracy() {
    const int width = font_text_width(font_medium, "%c", '%');
    glTranslatef(static_cast<float>(-width), 0.f, 0.f);
    font_draw_text(font_medium, 0, 0, 1.f, "%c", '%');
    number_leftwards(stats_final.shown_accuracy, 0, 3);
}

void draw_combos() { number_leftwards(stats_final.shown_combos, 0, 3); }

void draw_waves() { number_leftwards(stats_final.shown_waves, 0, 3); }

void draw_bonus() { number_leftwards(stats_final.bonus, 0, 6); }

void draw_rank() {
    if (inner_state.state != IS_GAME_OVER)
        return;
    // The rank has its own fade on top of the table's: 30 tics give 0.4, and from tic 75 it is
    // full.
    const float a = std::min(inner_state.tics / RANK_FADE_TICKS, 1.f);
    const score_rank_result rank = score_rank(gc.score);
    glColor4f(rank.red * a, rank.green * a, rank.blue * a, a);
    draw_leftwards(rank.name);
}

} // namespace

// The first LEVEL_CLEARED_ROWS entries end with the bonus, so a row count of 6 gives the table
// without the rank.
const stats_row stats_table_rows[GAME_OVER_ROWS] = {
    {"TIME:", draw_time},   {"ACCURACY:", draw_accuracy}, {"COMBOS:", draw_combos},
    {"WAVES:", draw_waves}, {nullptr, nullptr},           {"BONUS:", draw_bonus},
    {nullptr, nullptr},     {"RANK:", draw_rank},
};

// Takes digits from the right and centres each in its cell. The value must not be negative, as
// value % 10 indexes digit_widths. In 3 cells, 45 without padding gives 5 in the last cell and 4
// in the middle, count 2; 1234 keeps only 234.
int number_layout(int value, int pad, int cells, number_digit *out) {
    const int w0 = digit_widths[0];
    int count = 0;
    for (int i = 0; i < cells; i++) {
        const int d = value % 10;
        out[count++] = {(cells - i - 1) * w0 + (w0 - digit_widths[d]) / 2, d};
        value /= 10;
        // Tested after the digit is stored, so a value of 0 still shows one 0.
        if (!pad && value == 0)
            break;
    }
    return count;
}

void draw_number(int value, int pad, int cells) {
    number_digit digits[MAX_NUMBER_CELLS];
    const int count = number_layout(value, pad, std::min(cells, MAX_NUMBER_CELLS), digits);
    for (int i = 0; i < count; i++)
        font_draw_text(font_medium, digits[i].x, 0, 1.f, "%d", digits[i].digit);
}

void draw_stats_table(const stats_row *rows, int row_count, const char *title, float alpha) {
    const float a = alpha;
    const int h = font_medium->size * 3 / 2;
    // The two extra lines are the title and a gap: with a line height of 30, 8 rows start at y 150
    // and the first row stands at 210.
    const int y0 = static_cast<int>((600 - (row_count + 2) * h) * 0.5);

    glMatrixMode(GL_MODELVIEW);
    glPushMatrix();
    // Only the modelview matrix is reset, so the caller must already have the 800 x 600 projection
    // in force.
    glLoadIdentity();
    // The table reads over whatever the game shows behind it.
    font_halo_begin();

    glColor4f(0.2f * a, 0.2f * a, a, a);
    glPushMatrix();
    glTranslatef(400.f, static_cast<float>(y0), 0.f);
    glScalef(TITLE_SCALE, TITLE_SCALE, 1.f);
    // The shift comes after the scaling and is scaled with the title, which keeps it centred on x
    // 400.
    glTranslatef(-0.5f * font_text_width(font_medium, "%s", title), 0.f, 0.f);
    font_draw_text(font_medium, 0, 0, 1.f, "%s", title);
    glPopMatrix();

    int y = y0 + 2 * h;
    // y advances in the loop header so that an empty row, skipped by continue, still takes up its
    // line.
    for (int i = 0; i < row_count; i++, y += h) {
        if (!rows[i].label)
            continue;
        glColor4f(a, 0.6f * a, 0.2f * a, a);
        glPushMatrix();
        glTranslatef(LABEL_RIGHT - font_text_width(font_medium, "%s", rows[i].label),
                     static_cast<float>(y), 0.f);
        font_draw_text(font_medium, 0, 0, 1.f, "%s", rows[i].label);
        glPopMatrix();

        glColor4f(a, 0.8f * a, 0.4f * a, a);
        glPushMatrix();
        glTranslatef(VALUE_COLUMN + 6 * digit_widths[0], static_cast<float>(y), 0.f);
        rows[i].draw_value();
        glPopMatrix();
    }
    font_halo_end();
    glPopMatrix();
}
