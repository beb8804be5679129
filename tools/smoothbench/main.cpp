// smoothbench ROOT [SECONDS] [--sizes WxH,...] [--scales auto,100,75,50]
//             [--smooth off,on] [--scenes menu,play] [--detail high] [--rounds N] [--busy]
// Frames and ticks a second of the real game's main loop on the real clock,
// in a window of each size, at each render scale, with smooth motion off and
// on, in the main menu and in play (god mode, so the ship lives); with the
// frame's time (from one swap to the next: median and 99th percentile), the
// processor time the whole process took (every thread, the software
// renderer's among them) as a share of one core, the scale Auto ended on and
// how often it changed, and the load average. Each case starts the game
// afresh from ROOT (the folder that holds data/) in a process of its own
// and runs SECONDS seconds (default 5) after two to settle; the cases take
// turns, round after round (each round starting at another case), so every
// case sees the same machine. With --busy a process that only spins runs
// beside the game in every case: the machine under load. The X screen must
// hold the largest window whole (run it without a window manager, whose
// frame would not fit). Defaults: 800x600, 1280x720 and 1920x1080; Auto and 100 %; smooth motion off and on; menu and play; high
// water detail; one round.
#include "app/frame_pacer.h"
#include "app/main.h"
#include "app/render_scale_auto.h"
#include "common/bench.h"
#include "core/display.h"
#include "core/game_state.h"
#include "core/options.h"
#include "core/settings.h"
#include "rendering/gfx/render_scale.h"
#include "simulation/game/in_game.h"

#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <sstream>
#include <string>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace {

using clock_type = std::chrono::steady_clock;

constexpr double SETTLE_SECONDS = 2.0;
constexpr const char *DETAIL_NAMES[3] = {"LOW", "MEDIUM", "HIGH"};

struct configuration {
    bool in_play;
    int width, height;
    int scale; // percent, or RENDER_SCALE_AUTO
    bool smooth;
};

// What a case measured, handed back from its process.
struct figures {
    double frames_per_second, ticks_per_second, cpu_share;
    double frame_median_ms, frame_p99_ms;
    float auto_scale; // the scale the last frame was drawn at
    int auto_changes;
    bool driver_paces;
};

std::vector<double> swap_times;

void counting_swap() {
    sdl_loop_io.swap_buffers();
    swap_times.push_back(std::chrono::duration<double, std::milli>(
                             clock_type::now().time_since_epoch())
                             .count());
}

double process_seconds() {
    rusage use{};
    getrusage(RUSAGE_SELF, &use);
    return use.ru_utime.tv_sec + use.ru_stime.tv_sec +
           (use.ru_utime.tv_usec + use.ru_stime.tv_usec) / 1e6;
}

figures measure(const char *root, const configuration &c, int water_detail, double seconds) {
    options_record chosen{};
    options_set_defaults(&chosen);
    chosen.control_type = CONTROL_KEYBOARD;
    chosen.fullscreen_enabled = 0;
    chosen.resolution = RESOLUTION_SCREEN_MODE;
    chosen.mode_width = c.width;
    chosen.mode_height = c.height;
    chosen.window_width = c.width; // a window takes any size the screen holds
    chosen.window_height = c.height;
    chosen.water_detail = water_detail;
    chosen.smooth_motion = c.smooth ? 1 : 0;
    chosen.render_scale = c.scale;
    if (chdir(root) != 0) {
        std::fprintf(stderr, "smoothbench: cannot change into %s\n", root);
        std::exit(2);
    }
    main_startup(nullptr, &chosen, STARTUP_WINDOW);
    if (screen_width != c.width || screen_height != c.height) {
        std::fprintf(stderr,
                     "smoothbench: the window opened at %d x %d, not %d x %d: the X screen must "
                     "hold the window whole\n",
                     screen_width, screen_height, c.width, c.height);
        std::exit(2);
    }
    if (c.in_play) {
        options.general->god_mode = 1;
        start_game();
    }
    main_loop_io io = sdl_loop_io;
    io.swap_buffers = counting_swap;
    for (auto until = clock_type::now() + std::chrono::duration<double>(SETTLE_SECONDS);
         clock_type::now() < until;)
        main_pass(&io);
    swap_times.clear();
    const uint64_t first_tick = main_ticks_run();
    const double cpu_start = process_seconds();
    const auto start = clock_type::now();
    const auto until = start + std::chrono::duration<double>(seconds);
    while (clock_type::now() < until && running)
        main_pass(&io);
    const double wall = std::chrono::duration<double>(clock_type::now() - start).count();
    std::vector<double> intervals;
    for (size_t i = 1; i < swap_times.size(); i++)
        intervals.push_back(swap_times[i] - swap_times[i - 1]);
    if (intervals.empty())
        intervals.push_back(wall * 1e3);
    const figures f = {static_cast<double>(swap_times.size()) / wall,
                       static_cast<double>(main_ticks_run() - first_tick) / wall,
                       (process_seconds() - cpu_start) / wall,
                       bench_percentile(intervals, 0.5),
                       bench_percentile(intervals, 0.99),
                       render_scale_current(),
                       render_scale_auto_changes(),
                       frame_pacer_driver_paces()};
    main_shutdown();
    return f;
}

// A process that does nothing but spin, until killed.
pid_t start_busy() {
    const pid_t child = fork();
    if (child == 0) {
        volatile unsigned long n = 0;
        for (;;)
            n = n + 1;
    }
    return child;
}

// The case measured in a child process, its figures handed back through a pipe.
bool measure_apart(const char *root, const configuration &c, int water_detail, double seconds,
                   bool busy, figures *out) {
    int ends[2];
    if (pipe(ends) != 0)
        return false;
    std::fflush(stdout);
    const pid_t spinner = busy ? start_busy() : 0;
    const pid_t child = fork();
    if (child == 0) {
        close(ends[0]);
        const figures f = measure(root, c, water_detail, seconds);
        const bool sent = write(ends[1], &f, sizeof f) == static_cast<ssize_t>(sizeof f);
        _exit(sent ? 0 : 1);
    }
    close(ends[1]);
    const bool got =
        child > 0 && read(ends[0], out, sizeof *out) == static_cast<ssize_t>(sizeof *out);
    close(ends[0]);
    int status = 0;
    if (child > 0)
        waitpid(child, &status, 0);
    if (spinner > 0) {
        kill(spinner, SIGKILL);
        waitpid(spinner, nullptr, 0);
    }
    return got && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

std::vector<std::string> split(const std::string &list) {
    std::vector<std::string> words;
    std::stringstream in(list);
    for (std::string w; std::getline(in, w, ',');)
        if (!w.empty())
            words.push_back(w);
    return words;
}

[[noreturn]] void usage() {
    std::fprintf(stderr, "usage: smoothbench ROOT [SECONDS] [--sizes WxH,...] [--scales "
                         "auto,100,75,50] [--smooth off,on] [--scenes menu,play] [--detail "
                         "low|medium|high] [--rounds N] [--busy]\n");
    std::exit(2);
}

std::string scale_name(int scale) {
    return scale == RENDER_SCALE_AUTO ? "Auto" : std::to_string(scale) + " %";
}

} // namespace

int main(int argc, char **argv) {
    if (argc < 2)
        usage();
    setenv("ALSOFT_DRIVERS", "null", 0);
    const char *root = argv[1];
    double seconds = 5.0;
    std::vector<std::string> sizes = {"800x600", "1280x720", "1920x1080"}, scales = {"auto", "100"},
                             smooths = {"off", "on"}, scenes = {"menu", "play"};
    int water_detail = 2, rounds = 1;
    bool busy = false;
    for (int i = 2; i < argc; i++) {
        const std::string a = argv[i];
        const bool has_value = i + 1 < argc;
        if (a == "--busy")
            busy = true;
        else if (a == "--sizes" && has_value)
            sizes = split(argv[++i]);
        else if (a == "--scales" && has_value)
            scales = split(argv[++i]);
        else if (a == "--smooth" && has_value)
            smooths = split(argv[++i]);
        else if (a == "--scenes" && has_value)
            scenes = split(argv[++i]);
        else if (a == "--rounds" && has_value)
            rounds = std::atoi(argv[++i]);
        else if (a == "--detail" && has_value) {
            const std::string d = argv[++i];
            water_detail = d == "low" ? 0 : d == "medium" ? 1 : d == "high" ? 2 : -1;
        } else if (i == 2 && std::atof(a.c_str()) > 0.0)
            seconds = std::atof(a.c_str());
        else
            usage();
    }
    if (water_detail < 0 || rounds < 1)
        usage();
    std::vector<configuration> configs;
    for (const std::string &scene : scenes)
        for (const std::string &size : sizes)
            for (const std::string &scale : scales)
                for (const std::string &smooth : smooths) {
                    configuration c{};
                    c.in_play = scene == "play";
                    if (std::sscanf(size.c_str(), "%dx%d", &c.width, &c.height) != 2 ||
                        c.width < 1 || c.height < 1 || (scene != "play" && scene != "menu"))
                        usage();
                    c.scale = scale == "auto" ? RENDER_SCALE_AUTO : std::atoi(scale.c_str());
                    if (c.scale != RENDER_SCALE_AUTO && c.scale != 100 && c.scale != 75 &&
                        c.scale != 50)
                        usage();
                    c.smooth = smooth == "on";
                    configs.push_back(c);
                }

    std::printf("water detail %s; %g s a case after %g to settle; %d round%s%s\n",
                DETAIL_NAMES[water_detail], seconds, SETTLE_SECONDS, rounds, rounds == 1 ? "" : "s",
                busy ? "; a busy process beside the game" : "");
    bench_print_load("before");
    std::vector<std::vector<figures>> results(configs.size());
    for (int r = 0; r < rounds; r++)
        for (size_t k = 0; k < configs.size(); k++) {
            const size_t at = (k + static_cast<size_t>(r)) % configs.size();
            figures f{};
            if (!measure_apart(root, configs[at], water_detail, seconds, busy, &f)) {
                std::fprintf(stderr, "smoothbench: a case failed\n");
                return 1;
            }
            results[at].push_back(f);
        }
    bench_print_load("after");
    std::printf("\none line a case and round: frames and ticks a second, the frame's time from "
                "swap to swap (median / p99 ms), processor time as a share of one core, the scale "
                "of the last frame and Auto's changes\n\n");
    std::printf("| scene | size | render scale | smooth | frames/s | frame ms | ticks/s | cpu | "
                "scale at end | changes | paced by |\n|---|---|---|---|---|---|---|---|---|---|---|\n");
    for (size_t k = 0; k < configs.size(); k++) {
        const configuration &c = configs[k];
        for (const figures &f : results[k])
            std::printf("| %s | %d x %d | %s | %s | %.1f | %.1f / %.1f | %.2f | %.0f %% | %.0f %% | "
                        "%d | %s |\n",
                        c.in_play ? "play" : "menu", c.width, c.height, scale_name(c.scale).c_str(),
                        c.smooth ? "on" : "off", f.frames_per_second, f.frame_median_ms,
                        f.frame_p99_ms, f.ticks_per_second, 100.0 * f.cpu_share,
                        100.0 * f.auto_scale, f.auto_changes,
                        c.smooth ? (f.driver_paces ? "driver" : "loop") : "-");
    }
    return 0;
}
