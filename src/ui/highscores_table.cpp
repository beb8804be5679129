// The high-score table as the main menu shows it: place, name, score, level
// and rank of each row, the newest row pulsing.
#include "ui/highscores_table.h"

#include "core/highscores.h"
#include "core/platform.h"
#include "rendering/gfx/display_draw.h"
#include "rendering/text/font_render.h"

#include <GL/gl.h>
#include <cmath>
#include <cstdio>

namespace {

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

const char *highscores_place_name(int row) {
    return row >= 0 && row < NUM_HIGH_SCORES ? PLACE_NAMES[row] : "";
}

void highscores_table_init() {
    table_font = font_small;
    for (int d = 0; d < 10; d++)
        table_digit_widths[d] = font_text_width(table_font, "%c", '0' + d);
}

void highscores_draw_table(float x, float y, float slide) {
    glPushAttrib(GL_ALL_ATTRIB_BITS);
    display_push_virtual_screen();
    int c[5];
    for (int i = 0; i < 5; i++)
        c[i] = static_cast<int>(x + COLUMN_OFFSETS[i]);
    const int line_step = (3 * table_font->size) / 2;
    // The rows read over any part of the turning backdrop behind them.
    font_halo_begin();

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
                0.5f + 0.5f * std::sin(NEWEST_PULSE * static_cast<float>(platform_ticks_ms()));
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
    font_halo_end();
    display_pop_virtual_screen();
    glPopAttrib();
}
