// What the benchmarks share: order statistics of their timings, the
// calling thread's processor clock, and the wide arena they run in.
#pragma once

#include "game/levels.h"

#include <vector>

// The value at fraction q (0.5 the median, 0.99 the 99th percentile) of the
// values, by nearest rank: the smallest value with at least q of them at or
// below it. The values must not be empty.
double bench_percentile(std::vector<double> values, double q);

// Processor time the calling thread has used, in microseconds: unlike the
// wall clock it leaves out what other processes took.
double bench_thread_micros();

// A regular octagon of the given radius around the origin, flat sides facing
// the axes, its walls counter-clockwise as the game's arenas are.
arena bench_octagon(float radius);
