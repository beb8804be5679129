// weaponbench ROOT [TICKS]: times the ship-and-weapons part of a game tick
// under full load and prints the median and 99th percentile in microseconds.
// The game runs from ROOT (the folder that holds data/) through the
// deterministic driver with every power-up forced on; before each timed tick
// the pools are topped up outside the timing: 4096 particles, 100 missiles of
// which 8 are homing missiles with trails, five laser beams and 16 bombs.
// The timed part is what the game tick runs for these modules: the
// particles, the ship, shots and missiles, bombs, laser and power-ups (the
// foes come later and are not part of it). The arena is a wide octagon so
// that homing missiles fly long enough to grow their 15-node trails.
// Needs an X display (xvfb-run works).
#include "app/driver.h"
#include "core/game_state.h"
#include "core/input.h"
#include "core/options.h"
#include "common/bench.h"
#include "simulation/entities/bomb.h"
#include "simulation/entities/laser.h"
#include "simulation/entities/missile.h"
#include "simulation/entities/powerup.h"
#include "core/settings.h"
#include "simulation/entities/ship.h"
#include "simulation/game/in_game.h"
#include "simulation/game/levels.h"
#include "simulation/fx/particle.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <random>
#include <vector>

namespace {

constexpr int WARM_UP_TICKS = 300;

// The benchmark's own random numbers, so the game's generator keeps its order.
std::mt19937 bench_random(12345u);

float uniform(float lo, float hi) {
    return std::uniform_real_distribution<float>(lo, hi)(bench_random);
}

void fill_particles() {
    while (particle *p = particle_alloc()) {
        p->lifetime = 40 + static_cast<int>(uniform(0.f, 40.f));
        p->palette = static_cast<int>(uniform(0.f, 6.99f));
        p->width = p->length = 0.3f;
        p->pos = {uniform(-15.f, 15.f), uniform(-15.f, 15.f)};
        const float a = uniform(0.f, 6.283f);
        p->dir = {std::cos(a), std::sin(a)};
        p->speed = 0.2f;
        p->decay = 0.98f;
    }
}

void fill_bombs() {
    for (int i = 0; i < MAX_BOMBS; i++) {
        const float a = uniform(0.f, 6.283f);
        const vec2 from = {12.f * std::cos(a), 12.f * std::sin(a)};
        bomb_drop(&from); // no free slot: nothing happens
    }
}

void fill_laser() {
    for (int i = 0; i < MAX_LASER_BEAMS; i++) {
        const float a = uniform(0.f, 6.283f);
        const vec2 dir = {std::cos(a), std::sin(a)};
        laser_fire(&ship.pos, &dir);
    }
}

void fill_missiles() {
    while (missiles_homing_in_flight() < MAX_HOMING_IN_FLIGHT) {
        const float a = uniform(0.f, 6.283f);
        const vec2 dir = {std::cos(a), std::sin(a)};
        if (!homing_missile_launch(&ship.pos, &dir))
            break;
    }
    int active = 0;
    for (int i = 0; i < MAX_MISSILES; i++)
        active += missile_slot(i)->active;
    for (; active < MAX_MISSILES; active++) {
        const float a = uniform(0.f, 6.283f);
        const vec2 dir = {std::cos(a), std::sin(a)};
        missile_fire(&ship.pos, &dir);
    }
}

void fill_pools() {
    fill_missiles();
    fill_laser();
    fill_bombs();
    fill_particles();
}

// The ship-and-weapons part of the game tick, in the game's order.
struct part {
    const char *name;
    void (*update)();
    std::vector<double> micros;
};

part parts[] = {
    {"particles", particles_update, {}}, {"ship", ship_update, {}},
    {"missiles", missiles_update, {}},   {"bombs", bombs_update, {}},
    {"laser", laser_update, {}},         {"power-ups", powerups_update, {}},
};

using bench_clock = std::chrono::steady_clock;

double micros_between(bench_clock::time_point a, bench_clock::time_point b) {
    return std::chrono::duration<double, std::micro>(b - a).count();
}

// Runs the parts in order; returns the whole part of the tick in microseconds.
double weapons_tick(bool record) {
    const bench_clock::time_point start = bench_clock::now();
    bench_clock::time_point before = start;
    for (part &p : parts) {
        p.update();
        const bench_clock::time_point after = bench_clock::now();
        if (record)
            p.micros.push_back(micros_between(before, after));
        before = after;
    }
    return micros_between(start, before);
}

} // namespace

int main(int argc, char **argv) {
    const int measured = bench_start_in_wide_arena(argc, argv, "weaponbench");

    std::vector<double> micros;
    long trail_nodes = 0, homing = 0, missiles = 0, particles = 0;
    for (int t = 0; t < WARM_UP_TICKS + measured; t++) {
        // The ship circles slowly and fires up and to the right all the time.
        const unsigned moves[] = {MOVE_UP, MOVE_LEFT, MOVE_DOWN, MOVE_RIGHT};
        control_bits = moves[(t / 20) % 4] | FIRE_UP | FIRE_RIGHT;
        fill_pools();
        if (t >= WARM_UP_TICKS) {
            for (int i = 0; i < MAX_MISSILES; i++) {
                const missile *m = missile_slot(i);
                missiles += m->active;
                if (m->active && m->kind == MISSILE_HOMING) {
                    homing++;
                    trail_nodes += missile_trail_length(m->trail);
                }
            }
            particles += particles_in_use();
        }
        const bool record = t >= WARM_UP_TICKS;
        const double whole = weapons_tick(record);
        if (record)
            micros.push_back(whole);
    }
    std::printf("load per tick: %.0f particles, %.1f missiles, %.1f homing missiles with %.1f "
                "trail nodes each\n",
                static_cast<double>(particles) / measured, static_cast<double>(missiles) / measured,
                static_cast<double>(homing) / measured,
                homing ? static_cast<double>(trail_nodes) / homing : 0.0);
    std::printf("ship and weapons, %d ticks: median %.1f us, 99th percentile %.1f us\n", measured,
                bench_percentile(micros, 0.5), bench_percentile(micros, 0.99));
    for (const part &p : parts)
        std::printf("  %-10s median %6.1f us, 99th percentile %6.1f us\n", p.name,
                    bench_percentile(p.micros, 0.5), bench_percentile(p.micros, 0.99));
    driver_stop();
    return 0;
}
