/*
 * Reads the benchmarks' command lines, brings the game to a repeatable starting point and supplies
 * the clock and order statistics for the timings. Bad arguments end the process before the game is
 * started. The wide arena is shared state: once set up, the game's current arena points at it for
 * the rest of the run.
 */
#include "common/bench.h"

#include "app/driver.h"
#include "core/game_state.h"
#include "core/options.h"
#include "core/settings.h"
#include "simulation/game/in_game.h"
#include "simulation/game/levels.h"

#include <algorithm>
#include <filesystem>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <time.h>

// Takes its own copy to sort, so the caller's timings keep their order. For q = 0.5 of 5 values
// the rank is ceil(2.5) = 3, which is index 2.
double bench_percentile(std::vector<double> values, double q) {
    std::sort(values.begin(), values.end());
    const double rank = std::ceil(q * static_cast<double>(values.size()));
    // Ranks count from 1. A q of 0 gives rank 0, which must not reach the subtraction in an
    // unsigned type.
    const size_t at = rank < 1.0 ? 0 : static_cast<size_t>(rank) - 1;
    return values[std::min(at, values.size() - 1)];
}

double bench_thread_micros() {
    timespec t;
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) * 1e6 + static_cast<double>(t.tv_nsec) / 1e3;
}

void bench_print_load(const char *when) {
    double load[3];
    if (getloadavg(load, 3) == 3)
        std::printf("load average %s: %.2f %.2f %.2f\n", when, load[0], load[1], load[2]);
}

bench_side_by_side bench_read_side_by_side(int argc, char **argv, const char *name,
                                           const char *count_name, int default_count) {
    // Index of the "--", or argc without one; the arguments before it are the benchmark's own.
    int positional = argc;
    for (int i = 1; i < argc; i++)
        if (std::string(argv[i]) == "--") {
            positional = i;
            break;
        }
    // The program name counts too, so 3 means no COUNT and 4 means one. The last test rejects a
    // "--" with no command after it.
    if (positional < 3 || positional > 4 || positional == argc - 1) {
        std::fprintf(stderr, "usage: %s GAME ROOT [%s] [-- COMMAND [ARGS...]]\n", name, count_name);
        std::exit(2);
    }
    bench_side_by_side args;
    args.game = std::filesystem::absolute(argv[1]).string();
    // Text that isn't a number reads as 0 and is turned away by the check below.
    args.count = positional > 3 ? std::atoi(argv[3]) : default_count;
    if (args.count < 1) {
        std::fprintf(stderr, "%s: %s must be at least 1\n", name, count_name);
        std::exit(2);
    }
    // Without a "--", positional + 1 lies beyond argc; the clamp then makes the range empty.
    args.other.assign(argv + std::min(positional + 1, argc), argv + argc);
    return args;
}

namespace {

constexpr float WIDE_ARENA_RADIUS = 18.f; // units
// Has static storage because the game goes on using it through a pointer after the set-up function
// returns.
arena wide_arena;

} // namespace

int bench_start_in_wide_arena(int argc, char **argv, const char *name) {
    if (argc != 2 && argc != 3) {
        std::fprintf(stderr, "usage: %s ROOT [TICKS]\n", name);
        std::exit(2);
    }
    const int measured = argc == 3 ? std::atoi(argv[2]) : 3000;
    driver_start(argv[1], nullptr, DRIVER_HEADLESS);
    start_game();
    while (inner_state.state != IS_IN_GAME)
        driver_run_ticks(1);
    options.general->all_powerups = 1;
    wide_arena = arena{};
    wide_arena.num_verts = 8;
    for (int i = 0; i < 8; i++) {
        // Odd multiples of 22.5 degrees, rising, give the counter-clockwise order. The radius is
        // that of the corners; the walls lie nearer, at 18 cos 22.5° or about 16.6 units.
        const float t = static_cast<float>(M_PI) * static_cast<float>(2 * i + 1) / 8.f;
        wide_arena.verts[i] = {WIDE_ARENA_RADIUS * std::cos(t), WIDE_ARENA_RADIUS * std::sin(t)};
    }
    current_arena = &wide_arena;
    return measured;
}
