// menushots ROOT OUT_DIR [WIDTH HEIGHT [full]]: drives the game from ROOT (the folder holding data/)
// through its front end and saves the window as a PNG in OUT_DIR at each
// moment worth looking at: the intro, the main menu with its table sliding in
// and settled, the options with a key capture and a pending display change,
// the pause menu over a game, the name entry after a high score, and the
// credits. The window is 800 x 600 unless WIDTH and HEIGHT name another mode
// of the screen's (or a classic one), full screen with "full". Needs an X
// display (xvfb-run works).
#include "app/driver.h"
#include "core/display.h"
#include "core/keys.h"
#include "core/options.h"
#include "core/game_state.h"
#include "common/shots.h"
#include "simulation/game/in_game.h"
#include "ui/front_end.h"
#include "ui/menu.h"
#include "app/state_switches.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

std::string out_dir;

// Saves a picture of the next tick.
void snap(const char *name) {
    shot_save(out_dir, name);
}

void press(int key) {
    driver_key_down(key);
    driver_key_up(key);
    driver_pass(1);
}

// Down until the shown menu of root selects text, then Return.
void choose(menu *root, const char *text) {
    shot_choose(root, text, press);
}

} // namespace

int main(int argc, char **argv) {
    const bool sized = argc == 5 || (argc == 6 && std::strcmp(argv[5], "full") == 0);
    if (argc != 3 && !sized) {
        std::fprintf(stderr, "usage: menushots ROOT OUT_DIR [WIDTH HEIGHT [full]]\n");
        return 2;
    }
    out_dir = argv[2];
    options_record forced{};
    options_set_defaults(&forced);
    forced.control_type = CONTROL_KEYBOARD;
    forced.fullscreen_enabled = argc == 6 ? 1 : 0;
    display_choose(&forced, sized ? display_size{std::atoi(argv[3]), std::atoi(argv[4])}
                                   : display_size{800, 600});
    driver_start(argv[1], &forced, DRIVER_WINDOW);
    driver_set_capture(1);

    enter_main_menu();
    driver_run_ticks(19);
    snap("intro.png");
    driver_run_ticks(28);
    snap("menu-sliding-in.png");
    driver_run_ticks(40);
    snap("main-menu.png");

    choose(main_menu, "Options");
    driver_run_ticks(5);
    snap("options.png");
    choose(main_menu, "Controls");
    choose(main_menu, "Move Up:");
    driver_run_ticks(5);
    snap("controls-capture.png");
    press(KEY_W);
    choose(main_menu, "Go Back");
    choose(main_menu, "Display");
    choose(main_menu, "Water Detail:");
    driver_run_ticks(5);
    snap("display-pending.png");
    choose(main_menu, "Go Back");
    choose(main_menu, "Go Back");

    start_game();
    driver_run_ticks(90);
    press(KEY_ESCAPE);
    driver_run_ticks(5);
    snap("pause.png");
    choose(pause_menu, "CONTINUE");

    // A game that ends with a score for the table.
    gc.score = 61230;
    gc.wave_timer = 0;
    for (int i = 0; i < 3000 && current_state == &game_state; i++)
        driver_run_ticks(1);
    press(KEY_RETURN); // "A"
    press(KEY_RIGHT);
    press(KEY_RETURN);
    driver_run_ticks(3);
    snap("name-entry.png");
    for (int i = 0; i < 4; i++)
        press(KEY_DOWN);
    press(KEY_RIGHT);
    press(KEY_RETURN); // ACCEPT!
    driver_run_ticks(80);
    snap("main-menu-new-entry.png");

    enter_credits();
    driver_run_ticks(40);
    snap("credits-arriving.png");
    driver_run_ticks(120);
    snap("credits.png");

    driver_stop();
    return 0;
}
