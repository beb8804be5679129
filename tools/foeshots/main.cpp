// foeshots ROOT OUT_DIR: plays a scripted game from ROOT (the folder that
// holds data/) through the deterministic driver and saves the window as a
// PNG in OUT_DIR at moments worth looking at: the eight kinds of foe rising
// from cyan and then in their own colours, evolved ducks and ninjas with
// their trails, a brute's dark-red flash, a jarhead spinning out and glowing,
// a bomber's flash, a ninja's spin, foes dying (early, middle and late in
// their explosions), the five explosion kinds side by side, the spawn flares
// of a real wave, evolved ducks and ninjas at eight headings, a bomber's
// flash, and the scripted pilot fighting the second wave. Until the pilot
// takes over the ship is kept from harm (god mode) so the script runs the
// same every time. Needs an X display (xvfb-run works).
#include "app/driver.h"
#include "core/game_state.h"
#include "core/options.h"
#include "common/shots.h"
#include "simulation/entities/foe.h"
#include "core/settings.h"
#include "simulation/entities/ship.h"
#include "simulation/fx/explosion.h"
#include "simulation/game/in_game.h"
#include "pilot.h"

#include <cmath>
#include <cstdio>
#include <string>

namespace {

std::string out_dir;

// Saves a picture of the next tick.
void snap(const char *name) {
    shot_save(out_dir, name);
}

void run_until(int state) {
    while (inner_state.state != state)
        driver_run_ticks(1);
}

// An empty arena: no foe and no spawn group left from the wave's schedule.
void clear_arena() {
    foes_reset();
    gc.foes_left = 1000; // the wave is not cleared by what the script kills
}

// One foe of each kind on a ring around the ship.
void ring_of_kinds(float radius) {
    for (int kind = 0; kind < NUM_FOE_KINDS; kind++) {
        const float a = 2.f * static_cast<float>(M_PI) * kind / NUM_FOE_KINDS;
        const vec2 p = {ship.pos.x + radius * std::cos(a), ship.pos.y + radius * std::sin(a)};
        foe_spawn(kind, &p);
    }
}

foe *first_of(int type) {
    for (int i = 0; i < MAX_FOES; i++)
        if (foe_slot(i)->common.active && foe_slot(i)->common.type == type)
            return foe_slot(i);
    return nullptr;
}

// A shot at the foe's centre, through the game's own hit test.
void shoot(foe *f) {
    if (f) {
        const vec2 at = f->common.pos;
        foes_hit_test(&at);
    }
}

} // namespace

int main(int argc, char **argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: foeshots ROOT OUT_DIR\n");
        return 2;
    }
    out_dir = argv[2];
    driver_start(argv[1], nullptr, DRIVER_WINDOW);
    driver_set_capture(1);
    options.general->god_mode = 1;
    start_game();
    run_until(IS_IN_GAME);

    // The first wave's own foes rise from their spawn flares.
    driver_run_ticks(4);
    snap("wave-spawning.png");
    driver_run_ticks(30);
    snap("wave-ducks.png");

    // The eight kinds, clockwise from the right: sitting duck, jarhead, brute,
    // evolved duck, ninja, fast duck, fast jarhead, bomber.
    clear_arena();
    ring_of_kinds(3.2f);
    driver_run_ticks(3);
    snap("kinds-appearing.png");
    driver_run_ticks(24);
    snap("kinds.png");

    // Evolved ducks and ninjas chasing the ship with their trails.
    driver_run_ticks(30);
    snap("trails.png");

    // Hits: a brute flashes dark red, a jarhead (usually) spins out glowing,
    // a ninja spins; the bomber flashes as it drops its bomb.
    shoot(first_of(FOE_BRUTE));
    shoot(first_of(FOE_JARHEAD));
    shoot(first_of(FOE_FAST_JARHEAD));
    shoot(first_of(FOE_NINJA));
    driver_run_ticks(2);
    snap("hits.png");
    driver_run_ticks(12);
    snap("hits-later.png");

    // Deaths: every foe still there is shot until it goes.
    for (int round = 0; round < 12; round++)
        for (int i = 0; i < MAX_FOES; i++)
            if (foe_slot(i)->common.active)
                shoot(foe_slot(i));
    driver_run_ticks(1);
    snap("deaths-early.png");
    driver_run_ticks(5);
    snap("deaths-middle.png");
    driver_run_ticks(8);
    snap("deaths-late.png");
    driver_run_ticks(40);

    // The five explosion kinds in a row, left to right, at their fourth frame.
    for (int kind = 0; kind < NUM_EXPLOSION_KINDS; kind++) {
        const vec2 p = {ship.pos.x - 4.f + 2.f * kind, ship.pos.y + 2.5f};
        explosion_add(&p, 0.8f, kind, 32);
    }
    driver_run_ticks(7);
    snap("explosion-kinds.png");

    // Evolved ducks (outer ring) and ninjas (inner ring) heading outwards in
    // eight directions: how they look whichever way they fly.
    clear_arena();
    for (int i = 0; i < 8; i++) {
        const float a = 2.f * static_cast<float>(M_PI) * i / 8.f;
        const vec2 d = {std::cos(a), std::sin(a)};
        for (int type : {FOE_EVOLVED_DUCK, FOE_NINJA}) {
            const float r = type == FOE_EVOLVED_DUCK ? 3.4f : 1.8f;
            const vec2 p = {ship.pos.x + r * d.x, ship.pos.y + r * d.y};
            if (foe *f = foe_spawn(type, &p)) {
                f->common.vel = vec2_scale(d, 0.12f);
                f->common.age = 30;
            }
        }
    }
    driver_run_ticks(1);
    snap("headings.png");
    clear_arena();
    driver_run_ticks(30);

    // A fresh bomber flashes as it arrives.
    driver_run_ticks(30);
    const vec2 at = {ship.pos.x + 2.5f, ship.pos.y};
    foe_spawn(FOE_BOMBER, &at);
    driver_run_ticks(3);
    snap("bomber-flash.png");

    // The scripted pilot at work on the second wave of the first level.
    options.general->god_mode = 0;
    options.general->start_wave = 1;
    start_game();
    run_until(IS_IN_GAME);
    pilot_start(7u, &PILOT_STANDARD_SKILL);
    for (int t = 0; t < 220; t++) {
        pilot_step();
        driver_pass(1);
    }
    snap("pilot-wave.png");
    pilot_stop();

    driver_stop();
    return 0;
}
