// The script of the reference pictures: from a fresh start, the title at
// three ticks, then a game whose water is set rippling and whose arena is
// then filled with foes, smoke, shots, bombs, a power-up and laser beams.
// Everything in it is fixed: the game's own random draws from its start-up
// seed, foes placed and held at fixed points, no player's files.
#include "reference_frames.h"

#include "app/driver.h"
#include "core/game_state.h"
#include "core/highscores.h"
#include "core/keys.h"
#include "core/options.h"
#include "core/settings.h"
#include "rendering/gfx/image.h"
#include "simulation/entities/bomb.h"
#include "simulation/entities/foe.h"
#include "simulation/entities/powerup.h"
#include "simulation/entities/ship.h"
#include "simulation/fx/water.h"
#include "simulation/game/in_game.h"
#include "util/fatal.h"

#include <cmath>

const char *const REFERENCE_FRAME_NAMES[NUM_REFERENCE_FRAMES] = {"title-030", "title-150",
                                                                 "title-300", "water", "battle"};

namespace {

constexpr int TITLE_TICKS[] = {30, 150, 300}; // ticks since start-up of each title frame
constexpr int MAX_TICKS_TO_PLAY = 300;        // from "Play" to the first wave in play
constexpr float BLAST = 3000.f;               // a foe's explosion stirs the water this much
constexpr int RIPPLE_TICKS = 14;
constexpr float RING_RADIUS = 3.6f; // world units from the ship to the foes
constexpr int RISE_TICKS = 24;      // foes rise from cyan in 20
constexpr int FIGHT_TICKS = 6;

// The game draws a frame every pass, and what a frame shows can depend on
// the frames just before it (the water's texture is drawn again a band at a
// time, over three frames); so the passes just before a reference draw
// their frames too, and the others, which nothing shows, do not.
constexpr int LEAD_IN_PASSES = 6;

struct script {
    const std::function<void(const std::string &name, const image &frame)> &take;
    int next = 0;

    // ticks passes of one tick, each after every_tick; the last one's frame
    // is the next reference.
    void snap_after(
        int ticks, const std::function<void()> &every_tick = [] {}) {
        for (int t = 1; t <= ticks; t++) {
            every_tick();
            driver_set_drawing(t > ticks - 1 - LEAD_IN_PASSES);
            driver_set_capture(t == ticks);
            driver_pass(1);
        }
        driver_set_drawing(0);
        driver_set_capture(0);
        if (next >= NUM_REFERENCE_FRAMES || !driver_frame())
            fatal_error("reference frames: no frame %d", next);
        take(REFERENCE_FRAME_NAMES[next++], *driver_frame());
    }
};

// The main menu as the game starts in it, at fixed ticks of its turn.
void title(script &s) {
    int ticks = 0;
    for (int at : TITLE_TICKS) {
        s.snap_after(at - ticks);
        ticks = at;
    }
}

void play_first_wave() {
    start_game();
    for (int i = 0; i < MAX_TICKS_TO_PLAY && inner_state.state != IS_IN_GAME; i++)
        driver_run_ticks(1);
    if (inner_state.state != IS_IN_GAME)
        fatal_error("reference frames: the first wave did not start");
}

// Three blasts ripple the water around the ship; no foe comes.
void water(script &s) {
    const vec2 blasts[] = {{-2.5f, 1.5f}, {3.1f, -2.2f}, {0.4f, 0.9f}};
    for (const vec2 &b : blasts)
        water_disturb(&b, BLAST);
    s.snap_after(RIPPLE_TICKS + 1, foes_reset);
}

// One foe of every kind on a ring around the ship.
void ring_of_kinds(foe *placed[NUM_FOE_KINDS], vec2 places[NUM_FOE_KINDS]) {
    for (int kind = 0; kind < NUM_FOE_KINDS; kind++) {
        const float a = 2.f * static_cast<float>(M_PI) * kind / NUM_FOE_KINDS + 0.3f;
        places[kind] = {ship.pos.x + RING_RADIUS * std::cos(a),
                        ship.pos.y + RING_RADIUS * std::sin(a)};
        placed[kind] = foe_spawn(kind, &places[kind]);
        if (!placed[kind])
            fatal_error("reference frames: no room for foe kind %d", kind);
    }
}

void hold(foe *placed[NUM_FOE_KINDS], const vec2 places[NUM_FOE_KINDS]) {
    for (int kind = 0; kind < NUM_FOE_KINDS; kind++) {
        placed[kind]->common.pos = places[kind];
        placed[kind]->common.vel = {0.f, 0.f};
    }
}

// A jarhead and a fast jarhead spinning out, a ninja spinning and a brute
// just hit: each smokes in its kind's colour.
void hit_and_smoking(foe *placed[NUM_FOE_KINDS]) {
    for (int kind : {FOE_JARHEAD, FOE_FAST_JARHEAD}) {
        jarhead_words &j = placed[kind]->kind.jarhead;
        j.hit_state = JARHEAD_SPINNING;
        j.countdown = JARHEAD_BURST_TICKS;
        j.push = {0.012f, -0.008f};
        j.turn = 0.3f;
        placed[kind]->common.vel = {0.2f, -0.1f}; // thrown off, smoking behind
    }
    hunter_words &ninja = placed[FOE_NINJA]->kind.hunter;
    ninja.mode = NINJA_SPINNING;
    ninja.countdown = NINJA_SPIN_TICKS;
    ninja.push = {-0.015f, 0.01f};
    ninja.turn = -0.25f;
    // A shot at the brute's centre: knocked away from the ship, it smokes
    // along its way.
    const vec2 at = placed[FOE_BRUTE]->common.pos;
    foes_hit_test(&at);
}

// Foes of every kind, three of them smoking after hits, bombs on their way,
// a power-up drifting, and the ship firing shots and laser beams.
void battle(script &s) {
    foes_reset();
    gc.foes_left = 1000; // nothing here clears the wave
    foe *placed[NUM_FOE_KINDS];
    vec2 places[NUM_FOE_KINDS];
    ring_of_kinds(placed, places);
    for (int t = 0; t < RISE_TICKS; t++) {
        hold(placed, places);
        driver_run_ticks(1);
    }
    hold(placed, places);
    hit_and_smoking(placed);
    for (int kind : {FOE_BOMBER, FOE_SITTING_DUCK, FOE_EVOLVED_DUCK})
        bomb_drop(&places[kind]);
    const vec2 drop = {ship.pos.x - 1.5f, ship.pos.y - 2.f};
    powerup_spawn(&drop, POWERUP_SIDE_CANNON);
    ship.powerup_ticks[POWERUP_LASER] = 100;
    driver_key_down(KEY_UP); // fire upwards
    s.snap_after(FIGHT_TICKS);
    driver_key_up(KEY_UP);
    driver_pass(1);
}

} // namespace

options_record reference_frames_options() {
    options_record o{};
    options_set_defaults(&o);
    o.control_type = CONTROL_KEYBOARD;
    o.fullscreen_enabled = 0;
    o.resolution = 0; // 640 x 480
    o.window_width = 640;
    o.window_height = 480;
    o.water_detail = 2;
    o.smooth_motion = 0;
    return o;
}

void reference_frames_draw(
    const char *root, const options_record &options,
    const std::function<void(const std::string &name, const image &frame)> &take) {
    driver_start(root, &options, DRIVER_WINDOW);
    // The table beside the menu as a game without the player's file shows it.
    highscores_set_defaults();
    // Every pass draws its frame, as in the game: what a frame shows can
    // depend on the frames before it (the water's texture is drawn again a
    // band at a time, over three frames).
    driver_set_drawing(1);
    script s{take};
    title(s);
    // Nothing the script does may end the game.
    ::options.general->god_mode = 1;
    play_first_wave();
    water(s);
    battle(s);
    driver_stop();
}
