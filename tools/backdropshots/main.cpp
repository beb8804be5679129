// backdropshots ROOT OUT_DIR: drives the game from ROOT (the folder holding
// data/) to the moments that show the backdrop and the water, and saves each
// as two consecutive frames (NAME-a.png, NAME-b.png) in OUT_DIR, so that
// flicker between frames can be seen too: the title backdrop, the water
// rippling behind a moving ship at each water detail and through the copy
// path, an explosion's rings, and a wave transition with the arenas'
// outlines. Until the ship steers itself, a stand-in moves it in a circle and
// disturbs the water the way its movement does. Needs an X display.
#include "app/driver.h"
#include "core/game_state.h"
#include "core/options.h"
#include "common/stand_in_pilot.h"
#include "core/settings.h"
#include "simulation/entities/ship.h"
#include "simulation/fx/water.h"
#include "simulation/game/in_game.h"
#include "rendering/gfx/image.h"
#include "rendering/fx/water_draw.h"

#include <cstdio>
#include <string>

namespace {

constexpr float EXPLOSION_DISTURBANCE = 3000.f;

std::string out_dir;
int path_tick = 0;

// The stand-in for the ship's own steering: one step along a circle.
void move_ship() {
    stand_in_pilot_step(path_tick++);
}

void save(const std::string &name) {
    const std::string path = out_dir + "/" + name;
    std::printf("%s %s\n",
                image_write_png(driver_frame(), path.c_str()) ? "saved" : "could not write",
                path.c_str());
}

// A part of the last frame enlarged, to look at edges pixel by pixel.
void save_zoom(const std::string &name, int left, int top, int size, int factor) {
    const image *frame = driver_frame();
    image *zoom = image_new(size * factor, size * factor);
    for (int y = 0; y < size * factor; y++)
        for (int x = 0; x < size * factor; x++)
            zoom->bits[y * size * factor + x] =
                frame->bits[(top + y / factor) * frame->width + left + x / factor];
    const std::string path = out_dir + "/" + name;
    std::printf("%s %s\n", image_write_png(zoom, path.c_str()) ? "saved" : "could not write",
                path.c_str());
    image_free(zoom);
}

// Two consecutive drawn passes of one tick each.
void shoot(const std::string &name, bool steer) {
    driver_set_drawing(1);
    for (const char *suffix : {"-a.png", "-b.png"}) {
        if (steer)
            move_ship();
        driver_pass(1);
        save(name + suffix);
    }
    driver_set_drawing(0);
}

void run_steering(int ticks) {
    for (int i = 0; i < ticks; i++) {
        move_ship();
        driver_pass(1);
    }
}

void rebuild_water(int detail, int fbo) {
    water_release();
    options.water_detail = detail;
    options.general->has_fbo = fbo;
    water_init();
}

} // namespace

int main(int argc, char **argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: backdropshots ROOT OUT_DIR\n");
        return 2;
    }
    out_dir = argv[2];
    driver_start(argv[1], nullptr, DRIVER_WINDOW);
    driver_set_capture(1);
    const int has_fbo = options.general->has_fbo;

    driver_run_ticks(160);
    shoot("title", false);

    start_game();
    while (inner_state.state != IS_IN_GAME)
        driver_run_ticks(1);
    water_reset();
    ship.pos = {0.f, 0.f};
    shoot("water-still", false);
    save_zoom("water-still-left-edge.png", 20, 410, 60, 6);
    save_zoom("water-still-right-edge.png", 720, 200, 60, 6);
    save_zoom("water-still-top-edge.png", 380, 10, 60, 6);
    run_steering(90);
    shoot("water-high", true);
    rebuild_water(1, has_fbo);
    shoot("water-medium", true);
    rebuild_water(0, has_fbo);
    shoot("water-low", true);
    rebuild_water(2, 0);
    shoot("water-copy-path", true);
    rebuild_water(2, has_fbo);

    const vec2 blast = {-2.5f, 1.5f};
    water_disturb(&blast, EXPLOSION_DISTURBANCE);
    run_steering(12);
    shoot("explosion-rings", true);

    gc.foes_left = 0;
    while (inner_state.state != IS_WAVE_TRANSITION)
        driver_run_ticks(1);
    driver_run_ticks(20);
    shoot("wave-transition-outlines", false);
    driver_run_ticks(28);
    shoot("wave-transition-turning", false);

    driver_stop();
    return 0;
}
