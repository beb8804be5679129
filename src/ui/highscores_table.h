// The high-score table as the main menu shows it.
#pragma once

// Start-up, after the fonts: the table's font and digit widths.
void highscores_table_init();
// Draws the table with its header at (x, y) on the virtual screen; with a
// slide above 0 the rows are still on their way down, the top ones furthest up.
void highscores_draw_table(float x, float y, float slide);
// "1ST" to "10TH" for rows 0 to 9; "" for any other.
const char *highscores_place_name(int row);
