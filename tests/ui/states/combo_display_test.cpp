// The combo message of the HUD counts the frames drawn, not the ticks run.
#include "app/driver.h"
#include "core/options.h"
#include "core/settings.h"
#include "core/game_state.h"
#include "simulation/entities/ship.h"
#include "simulation/game/in_game.h"
#include "simulation/game/in_game_text.h"
#include "simulation/game/scoring.h"
#include "states_support.h"
#include "test_support.h"

#include <gtest/gtest.h>

namespace {

// A game in play with the chain and the counters at rest.
void in_play() {
    start_game();
    for (int i = 0; i < 100 && inner_state.state != IS_IN_GAME; i++)
        driver_run_ticks(1);
    ASSERT_EQ(inner_state.state, IS_IN_GAME);
    ship_lost(); // resets the multiplier and the chain
    gc.lives++;
    texts_clear();
}


} // namespace

TEST(ComboDisplay, ComboMessageLastsSixtyDrawnFrames) {
    in_play();
    // The message is not drawn while the ship is down, and whether one of
    // the wave's foes reaches it in these 180 ticks depends on where the
    // random draws of earlier cases left the foes: nothing may hurt it here.
    options.general->god_mode = 1;
    kills_at({10, 11, 12}, 16); // a combo of three, scored at tic 16
    ASSERT_GT(gc.combo_display_tics, 0);
    // However many ticks each pass runs, the message counts drawn frames.
    driver_set_drawing(1);
    int frames = 0;
    while (gc.combo_display_tics > 0 && frames < 1000) {
        driver_pass(frames % 2 ? 5 : 1);
        frames++;
    }
    driver_set_drawing(0);
    options.general->god_mode = 0;
    EXPECT_EQ(frames, 60);
    enter_main_menu();
}
