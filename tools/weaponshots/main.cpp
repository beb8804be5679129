// weaponshots ROOT OUT_DIR: plays a scripted game from ROOT (the folder that
// holds data/) through the deterministic driver and saves the window as a
// PNG in OUT_DIR at moments worth looking at: the spawn burst and shield,
// plain shots and wall sparks, a banking turn, every power-up forced on (the
// "all-powerups" switch of the settings) with power shots, side and extra
// cannon, homing trails and laser beams, bombs, power-ups on the field and
// a pickup and the ship's explosion. Needs an X display (xvfb-run works).
#include "app/driver.h"
#include "core/keys.h"
#include "core/game_state.h"
#include "core/options.h"
#include "common/shots.h"
#include "simulation/entities/bomb.h"
#include "simulation/entities/powerup.h"
#include "core/settings.h"
#include "simulation/entities/ship.h"
#include "simulation/game/in_game.h"

#include <cstdio>
#include <string>

namespace {

std::string out_dir;

// Saves a picture of the next tick.
void snap(const char *name) {
    shot_save(out_dir, name);
}

void hold(int key, int ticks) {
    driver_key_down(key);
    driver_run_ticks(ticks);
}

void let_go(int key) {
    driver_key_up(key);
}

void release_all() {
    for (int key : {KEY_W, KEY_A, KEY_S, KEY_D, KEY_UP, KEY_DOWN, KEY_LEFT, KEY_RIGHT})
        driver_key_up(key);
    driver_run_ticks(1);
}

void run_until(int state) {
    while (inner_state.state != state)
        driver_run_ticks(1);
}

} // namespace

int main(int argc, char **argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: weaponshots ROOT OUT_DIR\n");
        return 2;
    }
    out_dir = argv[2];
    driver_start(argv[1], nullptr, DRIVER_WINDOW);
    driver_set_capture(1);
    start_game();

    // The first ship arrives at tic 40 in a burst, shielded.
    driver_run_ticks(41);
    snap("spawn-burst.png");
    driver_run_ticks(20);
    snap("shield.png");

    // Plain shots: fly up and to the right firing up, then turn left.
    run_until(IS_IN_GAME);
    driver_key_down(KEY_D);
    hold(KEY_UP, 14);
    snap("shots.png");
    release_all();
    hold(KEY_A, 2);
    snap("banking-turn.png");
    release_all();

    // Shots into the nearby right wall throw sparks.
    hold(KEY_D, 20);
    let_go(KEY_D);
    hold(KEY_RIGHT, 9);
    snap("wall-sparks.png");
    release_all();

    // Every power-up at once.
    options.general->all_powerups = 1;
    hold(KEY_S, 10);
    let_go(KEY_S);
    hold(KEY_UP, 6);
    snap("all-powerups-volley.png");
    driver_run_ticks(10);
    snap("all-powerups-trails.png");
    release_all();
    driver_run_ticks(20);
    snap("homing-and-laser.png");
    options.general->all_powerups = 0;
    ship.powerup_ticks[POWERUP_SHIELD] = 0;
    driver_run_ticks(60); // let the weapons die away

    // Bombs from around the arena, aimed at the ship.
    const vec2 drops[] = {{-5.f, 3.5f}, {5.f, 3.5f}, {-5.f, -3.5f},
                          {5.f, -3.5f}, {0.f, 4.f},  {0.f, -4.f}};
    ship.powerup_ticks[POWERUP_SHIELD] = 60; // so they pass through
    for (const vec2 &p : drops)
        bomb_drop(&p);
    driver_run_ticks(8);
    snap("bombs.png");
    driver_run_ticks(40);

    // Picking one up: its name floats up, a word a line, and its timer shows in the HUD.
    const vec2 at_ship = ship.pos;
    powerup_spawn(&at_ship, POWERUP_HOMING_MISSILE);
    driver_run_ticks(6);
    snap("powerup-pickup.png");

    // Power-ups on the field around the ship, one of them near its end.
    for (int kind = 0; kind < MAX_POWERUPS; kind++) {
        const vec2 p = {ship.pos.x - 7.f + 1.2f * kind, ship.pos.y + 1.5f};
        powerup_spawn(&p, kind + 1 < NUM_POWERUP_KINDS ? kind + 1 : 0);
    }
    driver_run_ticks(3);
    snap("powerups.png");

    // The ship explodes.
    ship.powerup_ticks[POWERUP_SHIELD] = 0;
    ship_hit(&ship.pos, 0.1f);
    driver_run_ticks(4);
    snap("ship-explosion.png");
    driver_run_ticks(20);
    snap("ship-explosion-late.png");

    driver_stop();
    return 0;
}
