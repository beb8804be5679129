// artshots ROOT OUT_DIR: real frames of the game's models and effects at
// 800 x 600, with the water and the backdrop, for judging the art: the title
// with its logo, the ship alone, each foe kind alone beside the ship (in its
// own colours, after it has risen), and a foe's death from the first frame
// of its explosion to the last. Besides the pictures it writes crops.txt:
// one line "PICTURE X Y W H" per picture, the window rectangle around what
// the picture is about, so before-and-after sheets can enlarge it (see
// compare.sh). Run it on two data folders to compare them. Needs an X
// display (xvfb-run works).
#include "core/display.h"
#include "app/driver.h"
#include "core/game_state.h"
#include "core/options.h"
#include "common/shots.h"
#include "simulation/entities/foe.h"
#include "core/settings.h"
#include "simulation/entities/ship.h"
#include "simulation/game/in_game.h"

#include <cmath>
#include <cstdio>
#include <string>

namespace {

constexpr float FOE_OFFSET_X = 1.6f; // world units from the ship to the foe shown
constexpr float CROP_HALF = 1.0f;    // world units around the thing shown
constexpr float FOV_Y_DEGREES = 45.f;

std::string out_dir;
FILE *crops = nullptr;

// Window pixel of an arena point under the in-game camera (a translation
// and the 45-degree perspective of the display), top row 0.
void to_window(float x, float y, float *wx, float *wy) {
    const float f = 1.f / std::tan(FOV_Y_DEGREES * 0.5f * static_cast<float>(M_PI) / 180.f);
    const float aspect = static_cast<float>(screen_width) / static_cast<float>(screen_height);
    const float ex = x + gc.cam_x, ey = y + gc.cam_y, depth = -gc.cam_z;
    *wx = (f / aspect * ex / depth + 1.f) * 0.5f * static_cast<float>(screen_width);
    *wy = (1.f - f * ey / depth) * 0.5f * static_cast<float>(screen_height);
}

// Draws one more pass of one tick, saves it, and notes the square of the
// window around the arena point (cx, cy) that the picture is about.
void snap(const char *name, float cx, float cy, float half) {
    shot_save(out_dir, name);
    float x0, y0, x1, y1;
    to_window(cx - half, cy + half, &x0, &y0);
    to_window(cx + half, cy - half, &x1, &y1);
    const int side = static_cast<int>(std::lround(x1 - x0));
    std::fprintf(crops, "%s %ld %ld %d %d\n", name, std::lround(x0), std::lround(y0), side, side);
}

void snap_window(const char *name) {
    shot_save(out_dir, name);
    std::fprintf(crops, "%s 0 0 %d %d\n", name, screen_width, screen_height);
}

void run_until(int state) {
    while (inner_state.state != state)
        driver_run_ticks(1);
}

// No foe and no spawn group left from the wave's schedule; the wave is not
// cleared by what the script kills.
void clear_arena() {
    foes_reset();
    gc.foes_left = 1000;
}

// Takes every foe but f off the field and empties the spawn groups (the
// wave's schedule keeps releasing its own), without explosions or score;
// returns where f now lives.
foe *keep_only(const foe *f) {
    const foe kept = f ? *f : foe{};
    foes_reset();
    if (!f)
        return nullptr;
    *foe_slot(0) = kept;
    return foe_slot(0);
}

// A foe of the kind beside the ship, standing still, past its rise from cyan.
foe *place(int kind) {
    const vec2 p = {ship.pos.x + FOE_OFFSET_X, ship.pos.y};
    foe *f = foe_spawn(kind, &p);
    if (f) {
        f->common.age = 40;
        f->common.vel = {0.f, 0.f};
    }
    return f;
}

} // namespace

int main(int argc, char **argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: artshots ROOT OUT_DIR\n");
        return 2;
    }
    out_dir = argv[2];
    crops = std::fopen((out_dir + "/crops.txt").c_str(), "w");
    if (!crops) {
        std::fprintf(stderr, "artshots: cannot write %s/crops.txt\n", out_dir.c_str());
        return 1;
    }
    driver_start(argv[1], nullptr, DRIVER_WINDOW);
    driver_set_capture(1);

    // The title: the logo half faded in, then whole before the menu arrives.
    enter_main_menu();
    driver_run_ticks(19);
    snap_window("title-fading.png");
    driver_run_ticks(21);
    snap_window("title.png");

    options.general->god_mode = 1;
    start_game();
    run_until(IS_IN_GAME);
    clear_arena();
    // Let the arrival burst and the flares of the first foes die away.
    driver_run_ticks(60);
    keep_only(nullptr);
    snap("ship.png", ship.pos.x, ship.pos.y, CROP_HALF);

    for (int kind = 0; kind < NUM_FOE_KINDS; kind++) {
        clear_arena();
        driver_run_ticks(30);
        foe *f = place(kind);
        driver_run_ticks(12);
        if (f && f->common.active) {
            f = keep_only(f);
            f->common.vel = {0.f, 0.f};
            const std::string name = std::string("foe-") + foe_kind_names[kind] + ".png";
            snap(name.c_str(), f->common.pos.x, f->common.pos.y,
                 kind == FOE_BRUTE ? CROP_HALF * 1.3f : CROP_HALF);
        }
    }

    // A sitting duck's death, frame by frame through its explosion.
    clear_arena();
    driver_run_ticks(40);
    foe *f = place(FOE_SITTING_DUCK);
    driver_run_ticks(2);
    if (f && f->common.active) {
        f = keep_only(f);
        const vec2 at = f->common.pos;
        foes_hit_test(&at);
        // Ticks after the hit at which the frame is drawn (each snap runs one).
        const int moments[] = {1, 3, 5, 8, 11, 14, 17, 20};
        int elapsed = 0;
        for (int m : moments) {
            if (m - 1 > elapsed)
                driver_run_ticks(m - 1 - elapsed);
            elapsed = m;
            char name[64];
            std::snprintf(name, sizeof name, "explosion-%02d.png", m);
            snap(name, at.x, at.y, CROP_HALF * 1.4f);
        }
    }

    driver_stop();
    std::fclose(crops);
    return 0;
}
