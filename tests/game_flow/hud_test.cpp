/*
 * Checks the arithmetic behind the HUD: the wave timer split into seconds and hundredths, the turn
 * of the wave map, and the cells in which a number's digits are placed. The functions are called
 * directly, without drawing anything. The map test also reads the loaded level 1, and the digit
 * test borrows the global width table and puts it back.
 */
#include "rendering/game/hud.h"
#include "simulation/game/levels.h"
#include "simulation/game/scoring.h"
#include "game_flow_support.h"
#include "rendering/game/scoring_draw.h"

#include <algorithm>
#include <vector>

TEST(Hud, WaveTimeDisplay) {
    // Thirty ticks make a second and fractions are cut off: 1349 is 44 seconds and 29 ticks, and
    // 29 * 100 / 30 gives 96.
    struct {
        int timer, seconds, hundredths;
    } cases[] = {{1349, 44, 96}, {1350, 45, 0}, {30, 1, 0}, {29, 0, 96}, {0, 0, 0}, {1, 0, 3}};
    for (const auto &c : cases) {
        EXPECT_EQ(hud_wave_seconds(c.timer), c.seconds) << c.timer;
        EXPECT_EQ(hud_wave_hundredths(c.timer), c.hundredths) << c.timer;
    }
}

TEST(Hud, WaveMapFoldsTheFarSideOntoTheNearOne) {
    EXPECT_FLOAT_EQ(hud_map_turn(270.f), 90.f);
    EXPECT_FLOAT_EQ(hud_map_turn(180.f), 0.f);
    EXPECT_FLOAT_EQ(hud_map_turn(179.f), 179.f);
    // The fixture's level-1 arena written with turn 90 sits at 270 after loading and maps back to 90.
    EXPECT_FLOAT_EQ(hud_map_turn(levels[1]->waves[0]->arena->center.y), 90.f);
}

TEST(Hud, DrawNumberPlacesDigitsInFixedCells) {
    const std::vector<int> saved(digit_widths, digit_widths + 10);
    for (int d = 0; d < 10; d++)
        digit_widths[d] = d == 1 ? 6 : 12; // a narrow "1" sits centred in its cell
    // Cells are 12 wide and fill from the right: in two cells the last starts at 12, and a "1" 6
    // wide is centred 3 further on, at 15. Padding fills empty cells with zeros, and a number too
    // long loses its leading digits.
    struct {
        int value, pad, cells;
        std::vector<std::pair<int, int>> digits; // x, digit, last digit first
    } cases[] = {
        {0, 0, 3, {{24, 0}}},
        {7, 1, 3, {{24, 7}, {12, 0}, {0, 0}}},
        {305, 0, 6, {{60, 5}, {48, 0}, {36, 3}}},
        {1, 0, 2, {{15, 1}}},
        {1234567, 0, 6, {{60, 7}, {48, 6}, {36, 5}, {24, 4}, {12, 3}, {0, 2}}},
    };
    for (const auto &c : cases) {
        number_digit out[MAX_NUMBER_CELLS];
        const int count = number_layout(c.value, c.pad, c.cells, out);
        ASSERT_EQ(count, static_cast<int>(c.digits.size())) << c.value;
        for (int i = 0; i < count; i++) {
            EXPECT_EQ(out[i].x, c.digits[i].first) << c.value << " digit " << i;
            EXPECT_EQ(out[i].digit, c.digits[i].second) << c.value << " digit " << i;
        }
    }
    std::copy(saved.begin(), saved.end(), digit_widths);
}
