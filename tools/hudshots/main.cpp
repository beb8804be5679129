// hudshots ROOT OUT_DIR: drives a game from ROOT (the folder holding data/)
// to a few moments worth looking at and saves the window at each as a PNG in
// OUT_DIR: the get-ready banner, a wave in play, a wave cleared, the level
// table and the game-over table. Needs an X display (xvfb-run works).
#include "app/driver.h"
#include "app/display.h"
#include "app/game_state.h"
#include "entities/ship.h"
#include "game/in_game.h"
#include "game/scoring.h"

#include <GL/gl.h>
#include <cstdio>
#include <png.h>
#include <string>
#include <vector>

namespace {

bool save_window(const std::string &path) {
    std::vector<unsigned char> pixels(static_cast<size_t>(screen_width) * screen_height * 3);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadBuffer(GL_BACK);
    glReadPixels(0, 0, screen_width, screen_height, GL_RGB, GL_UNSIGNED_BYTE, pixels.data());
    FILE *file = std::fopen(path.c_str(), "wb");
    if (!file)
        return false;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    png_init_io(png, file);
    png_set_IHDR(png, info, screen_width, screen_height, 8, PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    for (int y = screen_height - 1; y >= 0; y--) // OpenGL rows run bottom up
        png_write_row(png, &pixels[static_cast<size_t>(y) * screen_width * 3]);
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    std::fclose(file);
    return true;
}

// Runs ticks without drawing, then one drawn pass, and saves the frame.
void shoot(const std::string &dir, const char *name, int ticks) {
    driver_set_drawing(0);
    if (ticks > 1)
        driver_run_ticks(ticks - 1);
    driver_set_drawing(1);
    driver_pass(1);
    const std::string path = dir + "/" + name;
    std::printf("%s %s\n", save_window(path) ? "saved" : "could not write", path.c_str());
}

} // namespace

int main(int argc, char **argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: hudshots ROOT OUT_DIR\n");
        return 2;
    }
    const std::string out = argv[2];
    driver_start(argv[1], nullptr);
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
