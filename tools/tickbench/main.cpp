// tickbench ROOT [TICKS]: times whole game ticks in the heaviest world the
// pools allow and prints the median and 99th percentile in microseconds. The
// game runs from ROOT (the folder that holds data/) through the deterministic
// driver with every power-up forced on and the ship kept from harm; before
// each timed tick the pools are topped up outside the timing: 50 foes of
// mixed kinds chasing the ship and pushing each other, 4096 particles, 100
// missiles of which 8 are homing missiles with trails, five laser beams, 16
// bombs and 128 explosions. The timed part is the game state's tick itself
// (camera, aim point, backdrop, water, particles, explosions, ship, shots,
// bombs, laser, foes, power-ups, texts, scoring and the state rules), in which
// foes die, burst and spawn effects as in play. The arena is a wide octagon.
// Besides the wall-clock time it prints the thread's processor time per tick,
// which leaves out the time other processes of a busy machine took.
// Needs an X display (xvfb-run works).
#include "app/driver.h"
#include "core/game_state.h"
#include "core/input.h"
#include "core/options.h"
#include "common/bench.h"
#include "simulation/entities/bomb.h"
#include "simulation/entities/foe.h"
#include "simulation/entities/laser.h"
#include "simulation/entities/missile.h"
#include "core/settings.h"
#include "simulation/entities/ship.h"
#include "simulation/fx/explosion.h"
#include "simulation/game/in_game.h"
#include "simulation/game/levels.h"
#include "simulation/fx/particle.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <random>
#include <time.h>
#include <vector>

namespace {

constexpr int WARM_UP_TICKS = 300;
constexpr float FOE_RING = 9.f; // new foes appear this far from the ship

// The benchmark's own random numbers, so the game's generator keeps its order.
std::mt19937 bench_random(54321u);

float uniform(float lo, float hi) {
    return std::uniform_real_distribution<float>(lo, hi)(bench_random);
}

vec2 random_direction() {
    const float a = uniform(0.f, 6.283f);
    return {std::cos(a), std::sin(a)};
}

void fill_foes() {
    int kind = static_cast<int>(uniform(0.f, 7.99f));
    while (foes_active() < MAX_FOES) {
        const vec2 at = vec2_add(ship.pos, vec2_scale(random_direction(), uniform(3.f, FOE_RING)));
        if (!foe_spawn(kind, &at))
            break;
        kind = (kind + 1) % NUM_FOE_KINDS;
    }
}

void fill_particles() {
    while (particle *p = particle_alloc()) {
        p->lifetime = 40 + static_cast<int>(uniform(0.f, 40.f));
        p->palette = static_cast<int>(uniform(0.f, 6.99f));
        p->width = p->length = 0.3f;
        p->pos = {uniform(-15.f, 15.f), uniform(-15.f, 15.f)};
        p->dir = random_direction();
        p->speed = 0.2f;
        p->decay = 0.98f;
    }
}

void fill_explosions() {
    while (explosions_active() < MAX_EXPLOSIONS) {
        const vec2 at = {uniform(-12.f, 12.f), uniform(-12.f, 12.f)};
        explosion_add(&at, uniform(0.2f, 0.5f), static_cast<int>(uniform(0.f, 4.99f)),
                      13 + static_cast<int>(uniform(0.f, 8.f)));
    }
}

void fill_missiles() {
    while (missiles_homing_in_flight() < MAX_HOMING_IN_FLIGHT) {
        const vec2 dir = random_direction();
        if (!homing_missile_launch(&ship.pos, &dir))
            break;
    }
    int active = 0;
    for (int i = 0; i < MAX_MISSILES; i++)
        active += missile_slot(i)->active;
    for (; active < MAX_MISSILES; active++) {
        const vec2 dir = random_direction();
        missile_fire(&ship.pos, &dir);
    }
}

void fill_pools() {
    fill_foes();
    fill_missiles();
    for (int i = 0; i < MAX_LASER_BEAMS; i++) {
        const vec2 dir = random_direction();
        laser_fire(&ship.pos, &dir); // no free slot: nothing happens
    }
    for (int i = 0; i < MAX_BOMBS; i++) {
        const vec2 from = vec2_scale(random_direction(), 12.f);
        bomb_drop(&from);
    }
    fill_explosions();
    fill_particles();
}

using bench_clock = std::chrono::steady_clock;

} // namespace

int main(int argc, char **argv) {
    const int measured = bench_start_in_wide_arena(argc, argv, "tickbench");
    options.general->god_mode = 1;
    foes_reset(); // the wave's own schedule plays no part

    std::vector<double> micros, cpu_micros;
    long foes = 0, missiles = 0, particles = 0, explosions = 0, deaths = 0;
    for (int t = 0; t < WARM_UP_TICKS + measured; t++) {
        // The ship circles slowly and fires up and to the right all the time.
        const unsigned moves[] = {MOVE_UP, MOVE_LEFT, MOVE_DOWN, MOVE_RIGHT};
        control_bits = moves[(t / 20) % 4] | FIRE_UP | FIRE_RIGHT;
        gc.foes_left = 1000000; // the wave is never cleared
        gc.wave_timer = WAVE_TICKS;
        fill_pools();
        const bool record = t >= WARM_UP_TICKS;
        if (record) {
            foes += foes_active();
            for (int i = 0; i < MAX_MISSILES; i++)
                missiles += missile_slot(i)->active;
            particles += particles_in_use();
            explosions += explosions_active();
        }
        const double cpu_start = bench_thread_micros();
        const bench_clock::time_point start = bench_clock::now();
        game_tick();
        const bench_clock::time_point end = bench_clock::now();
        const double cpu_end = bench_thread_micros();
        if (record) {
            deaths += 1000000 - gc.foes_left;
            micros.push_back(std::chrono::duration<double, std::micro>(end - start).count());
            cpu_micros.push_back(cpu_end - cpu_start);
        }
    }
    std::printf("load per tick: %.1f foes (%.2f dying), %.1f missiles, %.0f particles, %.1f "
                "explosions\n",
                static_cast<double>(foes) / measured, static_cast<double>(deaths) / measured,
                static_cast<double>(missiles) / measured, static_cast<double>(particles) / measured,
                static_cast<double>(explosions) / measured);
    std::printf("game tick, %d ticks: median %.1f us, 99th percentile %.1f us\n", measured,
                bench_percentile(micros, 0.5), bench_percentile(micros, 0.99));
    std::printf("processor time of the tick: median %.1f us, 99th percentile %.1f us\n",
                bench_percentile(cpu_micros, 0.5), bench_percentile(cpu_micros, 0.99));
    driver_stop();
    return 0;
}
