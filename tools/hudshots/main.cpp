// hudshots ROOT OUT_DIR: drives a game from ROOT (the folder holding data/)
// to a few moments worth looking at and saves the window at each as a PNG in
// OUT_DIR: the get-ready banner, a wave in play, a wave cleared, the level
// table and the game-over table. Needs an X display (xvfb-run works).
#include "app/driver.h"
#include "core/game_state.h"
#include "common/shots.h"
#include "simulation/entities/ship.h"
#include "simulation/game/in_game.h"
#include "simulation/game/scoring.h"
#include "rendering/gfx/image.h"

#include <cstdio>
#include <string>

namespace {

// Runs ticks without drawing, then one drawn pass, and saves the frame.
void shoot(const std::string &dir, const char *name, int ticks) {
    driver_set_drawing(0);
    if (ticks > 1)
        driver_run_ticks(ticks - 1);
    shot_save(dir, name);
}

} // namespace

int main(int argc, char **argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: hudshots ROOT OUT_DIR\n");
        return 2;
    }
    const std::string out = argv[2];
    driver_start(argv[1], nullptr, DRIVER_WINDOW);
    driver_set_capture(1);
    driver_set_capture(1);
    start_game();
    shoot(out, "get-ready.png", 30);
    shoot(out, "in-play.png", 100);

    // A few points, a raised multiplier, a combo message and a running power-up.
    gc.score = 48250;
    gc.multiplier = 3;
    gc.combo_display_tics = 40;
    gc.combo_display_count = 5;
    ship.powerup_ticks[POWERUP_EXTRA_CANNON] = 200;
    ship.powerup_ticks[POWERUP_LASER] = 60;
    gc.wave_timer = 250;
    shoot(out, "hurry-up.png", 3);

    gc.foes_left = 0;
    gc.wave_timer = 1100;
    shoot(out, "wave-cleared.png", 25);

    gc.wave_timer = 0;
    while (inner_state.state != IS_GAME_OVER_TALLY)
        driver_run_ticks(1);
    game_stats = {2400, 4, 30, 120, 3};
    stats_finalize(&game_stats);
    while (inner_state.state != IS_GAME_OVER)
        driver_run_ticks(1);
    shoot(out, "game-over.png", 100);
    driver_stop();
    return 0;
}
