// framebench ROOT [FRAMES] [--size WxH] [--scales 100,75,50] [--details high,medium,low]
//            [--paths fbo,copy] [--menu]: the cost of drawing real in-game
// frames, or with --menu of the main menu's. Drives
// the game from ROOT (the folder holding data/) into a wave in play, in a
// window of the size given (800 x 600 by default), and compares each render
// scale (100 % by default) at every water detail with each way of filling
// the water's texture and of scaling the scene (framebuffer object, copy
// from the back buffer). The configurations take
// turns in short blocks of frames, round after round, so every row sees the
// same stretch of play and the same load on the machine. Each block times
// its frames whole (one tick and its frame: backdrop, water, arena, ship,
// HUD, the swap, then glFinish so the renderer has really finished) and
// then, in as many more frames, each part of the frame on its own, the
// renderer finished at every part's end (so those frames run slower than
// the whole ones). Prints the median and the 99th percentile in
// milliseconds of the whole frame and of each part, the processor time all
// the program's threads spent per frame (the renderer's own threads
// included; unlike the wall clock it hardly depends on what else the
// machine is doing), the operator-new calls per frame (a frame should make
// none), the whole frames split by whether they drew the water's texture
// again (the costliest part, done only every few ticks), and the load
// average before and after. With --menu it times whole frames of the main
// menu instead (the high-score table in place, the backdrop turning, at the
// first render scale given), then the table and the menu drawn alone on a
// cleared frame: to compare two builds, run them in turn. Until the ship steers
// itself, a stand-in moves it in a circle and disturbs the water as its
// movement does. Run it under Xvfb with LIBGL_ALWAYS_SOFTWARE=1 for the
// software renderer.
#include "app/driver.h"
#include "core/display.h"
#include "core/game_state.h"
#include "core/options.h"
#include "common/bench.h"
#include "common/stand_in_pilot.h"
#include "core/settings.h"
#include "rendering/gfx/frame_parts.h"
#include "simulation/game/in_game.h"
#include "rendering/fx/water_draw.h"
#include "ui/front_end.h"
#include "ui/highscores_table.h"
#include "ui/menu.h"

#include <GL/glew.h>
#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <new>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

namespace {

std::atomic<long> new_calls{0};

using clock_type = std::chrono::steady_clock;

constexpr int WARM_UP_FRAMES = 30;
constexpr int DEFAULT_FRAMES = 240;
constexpr int BLOCK_FRAMES = 8;       // frames of a configuration in a row, each way of timing
constexpr int SETTLE_FRAMES = 2;      // untimed after a change of configuration
constexpr int WAVE_TIMER_HELD = 1000; // ticks: keeps the wave from running out during the runs
constexpr int MENU_SETTLED_FRAMES = 120; // the intro over, the table and the rows in place
constexpr float MENU_TABLE_X = 380.f, MENU_TABLE_Y = 20.f; // where the main menu puts its table
constexpr const char *DETAIL_NAMES[] = {"LOW", "MEDIUM", "HIGH"};
constexpr const char *PART_NAMES[FRAME_PARTS] = {
    "tick",     "backdrop into texture", "backdrop on screen", "water sheet",
    "entities", "scale up",              "texts and HUD",      "swap"};

struct configuration {
    int detail, fbo, scale;
    std::vector<double> frame_ms, cpu_ms, part_ms[FRAME_PARTS];
    // The whole frames again, by whether they drew the water's texture.
    std::vector<double> texture_drawn_ms, texture_kept_ms;
    long news = 0;
};

int path_tick = 0;
clock_type::time_point part_start;
double part_times[FRAME_PARTS];

double cpu_ms() {
    timespec t;
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return t.tv_sec * 1e3 + t.tv_nsec / 1e6;
}

double ms_between(clock_type::time_point a, clock_type::time_point b) {
    return std::chrono::duration<double, std::milli>(b - a).count();
}

// The renderer finishes what it was given, and the part takes the time since the last mark.
void time_part(frame_part finished) {
    glFinish();
    const auto now = clock_type::now();
    part_times[finished] += ms_between(part_start, now);
    part_start = now;
}

void choose(const configuration &c) {
    water_release();
    options.water_detail = c.detail;
    options.general->has_fbo = c.fbo;
    options.render_scale = c.scale;
    water_init();
}

void step() {
    gc.wave_timer = WAVE_TIMER_HELD;
    stand_in_pilot_step(path_tick++);
}

void whole_frame(configuration *c, bool counted) {
    step();
    const long before = new_calls.load();
    const long texture_draws = water_target_draws();
    const double cpu_start = cpu_ms();
    const auto start = clock_type::now();
    driver_pass(1);
    glFinish();
    const auto end = clock_type::now();
    const double cpu_end = cpu_ms();
    if (!counted)
        return;
    c->news += new_calls.load() - before;
    c->frame_ms.push_back(ms_between(start, end));
    c->cpu_ms.push_back(cpu_end - cpu_start);
    (water_target_draws() != texture_draws ? c->texture_drawn_ms : c->texture_kept_ms)
        .push_back(ms_between(start, end));
}

void parted_frame(configuration *c) {
    step();
    std::fill(part_times, part_times + FRAME_PARTS, 0.);
    glFinish();
    frame_parts_observe(time_part);
    part_start = clock_type::now();
    driver_pass(1);
    frame_parts_observe(nullptr);
    for (int p = 0; p < FRAME_PARTS; p++)
        c->part_ms[p].push_back(part_times[p]);
}

// One block: the configuration's turn in a round.
void block(configuration *c, int frames) {
    choose(*c);
    for (int i = 0; i < SETTLE_FRAMES; i++)
        whole_frame(c, false);
    for (int i = 0; i < frames; i++)
        whole_frame(c, true);
    for (int i = 0; i < frames; i++)
        parted_frame(c);
}

const char *path_name(int fbo) {
    return fbo ? "framebuffer object" : "copy from back buffer";
}

std::string row_name(const configuration &c) {
    return std::to_string(c.scale) + " % | " + DETAIL_NAMES[c.detail] + " | " + path_name(c.fbo);
}

void print_results(const std::vector<configuration> &configs) {
    std::printf("| render scale | water detail | texture path | median ms | p99 ms | processor ms "
                "(median) | new per frame |\n|---|---|---|---|---|---|---|\n");
    for (const configuration &c : configs)
        std::printf("| %s | %.2f | %.2f | %.2f | %.2f |\n", row_name(c).c_str(),
                    bench_percentile(c.frame_ms, 0.5),
                    bench_percentile(c.frame_ms, 0.99), bench_percentile(c.cpu_ms, 0.5),
                    static_cast<double>(c.news) / static_cast<double>(c.frame_ms.size()));
    std::printf("\nwhole frames by whether they drew the water's texture again: share of frames, "
                "median / p99 ms\n\n| render scale | water detail | texture path | drawing it | frames that "
                "draw it | frames that keep it |\n|---|---|---|---|---|---|\n");
    for (const configuration &c : configs) {
        auto median_p99 = [](const std::vector<double> &ms) {
            return ms.empty() ? std::make_pair(0., 0.)
                              : std::make_pair(bench_percentile(ms, 0.5), bench_percentile(ms, 0.99));
        };
        const auto drawn = median_p99(c.texture_drawn_ms), kept = median_p99(c.texture_kept_ms);
        std::printf("| %s | %.0f %% | %.2f / %.2f | %.2f / %.2f |\n", row_name(c).c_str(),
                    100. * static_cast<double>(c.texture_drawn_ms.size()) /
                        static_cast<double>(c.frame_ms.size()),
                    drawn.first, drawn.second, kept.first, kept.second);
    }
    std::printf("\nparts of the frame, each finished by the renderer: median / p99 ms\n\n| render "
                "scale | water detail | texture path |");
    for (const char *name : PART_NAMES)
        std::printf(" %s |", name);
    std::printf("\n|---|---|---|");
    for (int p = 0; p < FRAME_PARTS; p++)
        std::printf("---|");
    std::printf("\n");
    for (const configuration &c : configs) {
        std::printf("| %s |", row_name(c).c_str());
        for (const std::vector<double> &times : c.part_ms)
            std::printf(" %.2f / %.2f |", bench_percentile(times, 0.5),
                        bench_percentile(times, 0.99));
        std::printf("\n");
    }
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

namespace {

[[noreturn]] void usage() {
    std::fprintf(stderr, "usage: framebench ROOT [FRAMES] [--size WxH] [--scales 100,75,50] "
                         "[--details high,medium,low] [--paths fbo,copy] [--menu]\n");
    std::exit(2);
}

// Whole frames of the main menu with its table, one tick each, then the
// table and the menu alone, as the frame draws them over the backdrop.
void bench_menu(int frames) {
    std::printf("renderer: %s\n", reinterpret_cast<const char *>(glGetString(GL_RENDERER)));
    std::printf("window %d x %d at %d %%, the main menu: %d frames timed whole after %d to warm "
                "up, then as many of the table and the menu alone\n",
                screen_width, screen_height, options.render_scale, frames, MENU_SETTLED_FRAMES);
    enter_main_menu();
    driver_set_drawing(1);
    std::vector<double> frame_ms, processor_ms, overlay_ms;
    bench_print_load("before");
    for (int i = 0; i < MENU_SETTLED_FRAMES + frames; i++) {
        // A release of the button now and then keeps the attract mode away.
        if (i % 200 == 0)
            driver_mouse_button(0, 0, 0);
        const double cpu_start = cpu_ms();
        const auto start = clock_type::now();
        driver_pass(1);
        glFinish();
        const auto end = clock_type::now();
        if (i < MENU_SETTLED_FRAMES)
            continue;
        frame_ms.push_back(ms_between(start, end));
        processor_ms.push_back(cpu_ms() - cpu_start);
    }
    glMatrixMode(GL_MODELVIEW);
    for (int i = 0; i < frames; i++) {
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        glFinish();
        const auto start = clock_type::now();
        highscores_draw_table(MENU_TABLE_X, MENU_TABLE_Y, 0.f);
        menu_draw(main_menu);
        glFinish();
        overlay_ms.push_back(ms_between(start, clock_type::now()));
    }
    bench_print_load("after");
    std::printf("| frames | median ms | p99 ms | processor ms (median) | table and menu alone: "
                "median ms | p99 ms |\n|---|---|---|---|---|---|\n"
                "| %d | %.2f | %.2f | %.2f | %.3f | %.3f |\n",
                frames, bench_percentile(frame_ms, 0.5), bench_percentile(frame_ms, 0.99),
                bench_percentile(processor_ms, 0.5), bench_percentile(overlay_ms, 0.5),
                bench_percentile(overlay_ms, 0.99));
}

std::vector<std::string> split(const std::string &list) {
    std::vector<std::string> words;
    std::stringstream in(list);
    for (std::string w; std::getline(in, w, ',');)
        if (!w.empty())
            words.push_back(w);
    return words;
}

} // namespace

int main(int argc, char **argv) {
    if (argc < 2)
        usage();
    int frames = DEFAULT_FRAMES, width = 800, height = 600;
    bool menu = false;
    std::vector<std::string> scales = {"100"}, details = {"high", "medium", "low"},
                             paths = {"fbo", "copy"};
    for (int i = 2; i < argc; i++) {
        const std::string a = argv[i];
        const bool has_value = i + 1 < argc;
        if (a == "--size" && has_value) {
            if (std::sscanf(argv[++i], "%dx%d", &width, &height) != 2 || width < 1 || height < 1)
                usage();
        } else if (a == "--scales" && has_value)
            scales = split(argv[++i]);
        else if (a == "--details" && has_value)
            details = split(argv[++i]);
        else if (a == "--paths" && has_value)
            paths = split(argv[++i]);
        else if (a == "--menu")
            menu = true;
        else if (i == 2 && std::atoi(a.c_str()) >= 1)
            frames = std::atoi(a.c_str());
        else
            usage();
    }
    options_record chosen{};
    options_set_defaults(&chosen);
    chosen.control_type = CONTROL_KEYBOARD;
    chosen.fullscreen_enabled = 0;
    chosen.resolution = RESOLUTION_SCREEN_MODE;
    chosen.mode_width = width;
    chosen.mode_height = height;
    chosen.smooth_motion = 0;
    driver_start(argv[1], &chosen, DRIVER_WINDOW);
    std::vector<configuration> configs;
    for (const std::string &path : paths)
        for (const std::string &scale : scales)
            for (const std::string &detail : details) {
                const int fbo = path == "fbo" ? 1 : path == "copy" ? 0 : -1;
                const int d = detail == "high" ? 2 : detail == "medium" ? 1 : detail == "low" ? 0 : -1;
                const int percent = std::atoi(scale.c_str());
                if (fbo < 0 || d < 0 || (percent != 100 && percent != 75 && percent != 50))
                    usage();
                if (fbo && !options.general->has_fbo)
                    continue;
                configuration c{};
                c.detail = d;
                c.fbo = fbo;
                c.scale = percent;
                configs.push_back(c);
            }
    if (configs.empty())
        usage();
    if (menu) {
        options.render_scale = configs.front().scale;
        bench_menu(frames);
        driver_stop();
        return 0;
    }
    const int rounds = (frames + BLOCK_FRAMES - 1) / BLOCK_FRAMES;
    std::printf("renderer: %s\n", reinterpret_cast<const char *>(glGetString(GL_RENDERER)));
    std::printf("window %d x %d; %d rounds, in each every configuration in turn for %d frames "
                "timed whole and %d timed by parts, after %d to warm up\n",
                width, height, rounds, BLOCK_FRAMES, BLOCK_FRAMES, WARM_UP_FRAMES);

    start_game();
    while (inner_state.state != IS_IN_GAME)
        driver_run_ticks(1);
    driver_set_drawing(1);
    // The renderer compiles code for each new drawing state the first time it
    // meets it; a run through every configuration first keeps that out of the figures.
    for (configuration &c : configs) {
        choose(c);
        for (int i = 0; i < WARM_UP_FRAMES; i++)
            whole_frame(&c, false);
    }

    bench_print_load("before");
    for (int r = 0; r < rounds; r++)
        // Each round starts with another configuration, so none always follows the same one.
        for (size_t k = 0; k < configs.size(); k++)
            block(&configs[(r + k) % configs.size()], BLOCK_FRAMES);
    bench_print_load("after");
    std::printf("\n");
    print_results(configs);
    driver_stop();
    return 0;
}
