// smoothbench ROOT [SECONDS]: frames and ticks a second of the real game's
// main loop, on the real clock, in a 640 x 480 window, with smooth motion off
// and on, at each water detail, in the main menu and in play (god mode, so the
// ship lives); with the processor time the whole process took (every thread,
// the software renderer's among them) as a share of one core, and the load
// average. Each case starts the game afresh from ROOT (the folder that holds
// data/) and runs SECONDS seconds (default 5), each in a process of its own
// (the game starts once per process). Needs an X display.
#include "app/frame_pacer.h"
#include "app/main.h"
#include "core/game_state.h"
#include "core/options.h"
#include "core/settings.h"
#include "simulation/game/in_game.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

using clock_type = std::chrono::steady_clock;

int frames = 0;

void counting_swap() {
    frames++;
    sdl_loop_io.swap_buffers();
}

double process_seconds() {
    rusage use{};
    getrusage(RUSAGE_SELF, &use);
    return use.ru_utime.tv_sec + use.ru_stime.tv_sec +
           (use.ru_utime.tv_usec + use.ru_stime.tv_usec) / 1e6;
}

double load_average() {
    double load[1] = {0.0};
    return getloadavg(load, 1) == 1 ? load[0] : -1.0;
}

struct figures {
    double frames_per_second, ticks_per_second, cpu_share;
    bool driver_paces;
};

figures measure(const char *root, bool in_play, int water_detail, bool smooth, double seconds) {
    options_record chosen{};
    options_set_defaults(&chosen);
    chosen.control_type = CONTROL_KEYBOARD;
    chosen.fullscreen_enabled = 0;
    chosen.resolution = 0; // 640 x 480
    chosen.water_detail = water_detail;
    chosen.smooth_motion = smooth ? 1 : 0;
    char here[4096];
    if (!getcwd(here, sizeof here) || chdir(root) != 0) {
        std::fprintf(stderr, "smoothbench: cannot change into %s\n", root);
        std::exit(2);
    }
    main_startup(nullptr, &chosen, STARTUP_WINDOW);
    if (in_play) {
        options.general->god_mode = 1;
        start_game();
    }
    main_loop_io io = sdl_loop_io;
    io.swap_buffers = counting_swap;
    // A second to settle (the renderer compiles its code on first use).
    for (auto until = clock_type::now() + std::chrono::seconds(1); clock_type::now() < until;)
        main_pass(&io);
    frames = 0;
    const uint32_t first_tick = main_last_tick_time();
    const double cpu_start = process_seconds();
    const auto start = clock_type::now();
    const auto until = start + std::chrono::duration<double>(seconds);
    while (clock_type::now() < until && running)
        main_pass(&io);
    const double wall = std::chrono::duration<double>(clock_type::now() - start).count();
    const double ticks = (main_last_tick_time() - first_tick) / static_cast<double>(TICK_MS);
    const figures f = {frames / wall, ticks / wall, (process_seconds() - cpu_start) / wall,
                       frame_pacer_driver_paces()};
    main_shutdown();
    if (chdir(here) != 0)
        std::exit(2);
    return f;
}

// The case measured in a child process, its figures handed back through a pipe.
bool measure_apart(const char *root, bool in_play, int water_detail, bool smooth, double seconds,
                   figures *out) {
    int ends[2];
    if (pipe(ends) != 0)
        return false;
    std::fflush(stdout);
    const pid_t child = fork();
    if (child == 0) {
        close(ends[0]);
        const figures f = measure(root, in_play, water_detail, smooth, seconds);
        const bool sent = write(ends[1], &f, sizeof f) == static_cast<ssize_t>(sizeof f);
        _exit(sent ? 0 : 1);
    }
    close(ends[1]);
    const bool got = child > 0 && read(ends[0], out, sizeof *out) == static_cast<ssize_t>(sizeof *out);
    close(ends[0]);
    int status = 0;
    if (child > 0)
        waitpid(child, &status, 0);
    return got && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

} // namespace

int main(int argc, char **argv) {
    if (argc != 2 && argc != 3) {
        std::fprintf(stderr, "usage: smoothbench ROOT [SECONDS]\n");
        return 2;
    }
    setenv("ALSOFT_DRIVERS", "null", 0);
    const double seconds = argc == 3 ? std::atof(argv[2]) : 5.0;
    std::printf("load average %.2f at the start\n", load_average());
    std::printf("%-5s %-6s %-6s %9s %8s %6s %s\n", "scene", "water", "smooth", "frames/s",
                "ticks/s", "cpu", "paced by");
    const char *details[3] = {"LOW", "MEDIUM", "HIGH"};
    for (bool in_play : {false, true})
        for (int detail = 0; detail < 3; detail++)
            for (bool smooth : {false, true}) {
                figures f{};
                if (!measure_apart(argv[1], in_play, detail, smooth, seconds, &f)) {
                    std::fprintf(stderr, "smoothbench: a case failed\n");
                    return 1;
                }
                std::printf("%-5s %-6s %-6s %9.1f %8.1f %5.0f%% %s\n", in_play ? "play" : "menu",
                            details[detail], smooth ? "on" : "off", f.frames_per_second,
                            f.ticks_per_second, 100.0 * f.cpu_share,
                            smooth ? (f.driver_paces ? "driver" : "loop") : "-");
                std::fflush(stdout);
            }
    std::printf("load average %.2f at the end\n", load_average());
    return 0;
}
