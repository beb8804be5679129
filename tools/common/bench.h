// What the benchmarks share: order statistics of their timings, the
// calling thread's processor clock, and the wide arena they run in.
#pragma once

#include <string>
#include <vector>

// The value at fraction q (0.5 the median, 0.99 the 99th percentile) of the
// values, by nearest rank: the smallest value with at least q of them at or
// below it. The values must not be empty.
double bench_percentile(std::vector<double> values, double q);

// Processor time the calling thread has used, in microseconds: unlike the
// wall clock it leaves out what other processes took.
double bench_thread_micros();

// For "NAME ROOT [TICKS]" (3000 ticks by default): starts the game from ROOT
// through the deterministic driver, plays until the first wave is in play,
// forces every power-up on and swaps the arena for a wide octagon (radius 18,
// its walls counter-clockwise), so that homing missiles fly long enough to
// grow their trails. Returns the ticks to measure; bad arguments print the
// usage and exit with status 2.
int bench_start_in_wide_arena(int argc, char **argv, const char *name);

// Prints the load average of the last 1, 5 and 15 minutes: "load average
// WHEN: a b c".
void bench_print_load(const char *when);

// "NAME GAME ROOT [COUNT] [-- COMMAND [ARGS...]]", the arguments of the
// benchmarks that measure the game beside another program.
struct bench_side_by_side {
    std::string game;               // the game's path, made absolute
    int count;                      // runs, seconds...
    std::vector<std::string> other; // the other program and its arguments, or empty
};
// Reads them (COUNT_NAME names COUNT in messages); bad arguments print the
// usage and exit with status 2.
bench_side_by_side bench_read_side_by_side(int argc, char **argv, const char *name,
                                           const char *count_name, int default_count);
