// Numbers in fixed digit cells, and the statistics table shown at the end of
// a level or a game.
#pragma once

// Width of the characters "0" to "9" in the medium font, measured at start-up.
extern int digit_widths[10];

constexpr int MAX_NUMBER_CELLS = 10;

struct number_digit {
    int x;
    int digit;
};

// One row of a statistics table: a label (null for an empty row) and what draws its value.
struct stats_row {
    const char *label;
    void (*draw_value)();
};

constexpr int GAME_OVER_ROWS = 8;
constexpr int LEVEL_CLEARED_ROWS = 6;
// "TIME:", "ACCURACY:", "COMBOS:", "WAVES:", empty, "BONUS:", empty, "RANK:".
extern const stats_row stats_table_rows[GAME_OVER_ROWS];

// Where draw_number puts its digits, the last digit first: x of each glyph
// and the digit. Returns the count (at most cells).
int number_layout(int value, int pad, int cells, number_digit *out);
// Draws value right-aligned in cells fixed-width cells at the modelview
// origin; pad 1 draws leading zeros.
void draw_number(int value, int pad, int cells);
// Draws a table centred on the 800 x 600 HUD space, faded by alpha.
void draw_stats_table(const stats_row *rows, int row_count, const char *title, float alpha);
