// framebench ROOT [FRAMES]: the cost of drawing real in-game frames. Drives
// the game from ROOT (the folder holding data/) into a wave in play and, for
// each water detail and each way of filling the water's texture (framebuffer
// object, copy from the back buffer), times FRAMES passes of one tick each
// with drawing on: the tick, the whole frame (backdrop with tube and bubbles
// twice, water, arena, ship, HUD), the swap and glFinish, so the renderer
// has really finished. Prints the median and the 99th percentile in
// milliseconds, the processor time all the program's threads spent per
// frame (the renderer's own threads included; unlike the wall clock it hardly
// depends on what else the machine is doing), and the operator-new calls made
// per frame (a frame should make none). Until the ship steers itself, a stand-in moves it in a
// circle and disturbs the water as its movement does. Run it under Xvfb with
// LIBGL_ALWAYS_SOFTWARE=1 for the software renderer.
#include "app/driver.h"
#include "core/game_state.h"
#include "core/options.h"
#include "common/bench.h"
#include "common/stand_in_pilot.h"
#include "core/settings.h"
#include "simulation/entities/ship.h"
#include "simulation/fx/water.h"
#include "simulation/game/in_game.h"
#include "rendering/fx/water_draw.h"

#include <GL/glew.h>
#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <new>
#include <vector>

namespace {

std::atomic<long> new_calls{0};

constexpr int WARM_UP_FRAMES = 30;
constexpr int DEFAULT_FRAMES = 300;
constexpr int WAVE_TIMER_HELD = 1000; // ticks: keeps the wave from running out during the runs

int path_tick = 0;

void move_ship() {
    stand_in_pilot_step(path_tick++);
}

struct result {
    double median_ms, p99_ms;
    double cpu_median_ms;
    double news_per_frame;
};

double cpu_ms() {
    timespec t;
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return t.tv_sec * 1e3 + t.tv_nsec / 1e6;
}

void print_load() {
    double load[3];
    if (getloadavg(load, 3) == 3)
        std::printf("load average %.2f %.2f %.2f\n", load[0], load[1], load[2]);
}

result run(int detail, int fbo, int frames) {
    water_release();
    options.water_detail = detail;
    options.general->has_fbo = fbo;
    water_init();
    std::vector<double> times, cpu_times;
    times.reserve(frames);
    cpu_times.reserve(frames);
    long news = 0;
    for (int i = 0; i < WARM_UP_FRAMES + frames; i++) {
        gc.wave_timer = WAVE_TIMER_HELD;
        move_ship();
        const long before = new_calls.load();
        const double cpu_start = cpu_ms();
        const auto start = std::chrono::steady_clock::now();
        driver_pass(1);
        glFinish();
        const auto end = std::chrono::steady_clock::now();
        const double cpu_end = cpu_ms();
        if (i < WARM_UP_FRAMES)
            continue;
        news += new_calls.load() - before;
        times.push_back(std::chrono::duration<double, std::milli>(end - start).count());
        cpu_times.push_back(cpu_end - cpu_start);
    }
    return {bench_percentile(times, 0.5), bench_percentile(times, 0.99), bench_percentile(cpu_times, 0.5),
            static_cast<double>(news) / frames};
}

} // namespace

// Counts every allocation through operator new in the whole program.
void *operator new(std::size_t size) {
    new_calls++;
    if (void *p = std::malloc(size ? size : 1))
        return p;
    throw std::bad_alloc();
}
void operator delete(void *p) noexcept {
    std::free(p);
}
void operator delete(void *p, std::size_t) noexcept {
    std::free(p);
}

int main(int argc, char **argv) {
    if (argc < 2 || argc > 3) {
        std::fprintf(stderr, "usage: framebench ROOT [FRAMES]\n");
        return 2;
    }
    const int frames = argc == 3 ? std::atoi(argv[2]) : DEFAULT_FRAMES;
    if (frames < 1) {
        std::fprintf(stderr, "framebench: FRAMES must be at least 1\n");
        return 2;
    }
    driver_start(argv[1], nullptr, DRIVER_WINDOW);
    const int has_fbo = options.general->has_fbo;
    std::printf("renderer: %s\n", reinterpret_cast<const char *>(glGetString(GL_RENDERER)));
    std::printf("window 800 x 600, %d frames per row after %d to warm up\n\n", frames,
                WARM_UP_FRAMES);

    start_game();
    while (inner_state.state != IS_IN_GAME)
        driver_run_ticks(1);
    driver_set_drawing(1);
    // The renderer compiles code for each new drawing state the first time it
    // meets it; a run through every configuration first keeps that out of the figures.
    for (int fbo = has_fbo; fbo >= 0; fbo--)
        for (int detail = 2; detail >= 0; detail--)
            run(detail, fbo, WARM_UP_FRAMES);

    static const char *detail_names[] = {"LOW", "MEDIUM", "HIGH"};
    print_load();
    std::printf("| water detail | texture path | median ms | p99 ms | processor ms (median) | new "
                "per frame |\n");
    std::printf("|---|---|---|---|---|---|\n");
    for (int fbo = has_fbo; fbo >= 0; fbo--)
        for (int detail = 2; detail >= 0; detail--) {
            const result r = run(detail, fbo, frames);
            std::printf("| %s | %s | %.2f | %.2f | %.2f | %.2f |\n", detail_names[detail],
                        fbo ? "framebuffer object" : "copy from back buffer", r.median_ms, r.p99_ms,
                        r.cpu_median_ms, r.news_per_frame);
            std::fflush(stdout);
        }
    print_load();
    driver_stop();
    return 0;
}
