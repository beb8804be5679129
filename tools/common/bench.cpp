#include "common/bench.h"

#include <algorithm>
#include <cmath>
#include <time.h>

double bench_percentile(std::vector<double> values, double q) {
    std::sort(values.begin(), values.end());
    const double rank = std::ceil(q * static_cast<double>(values.size()));
    const size_t at = rank < 1.0 ? 0 : static_cast<size_t>(rank) - 1;
    return values[std::min(at, values.size() - 1)];
}

double bench_thread_micros() {
    timespec t;
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) * 1e6 + static_cast<double>(t.tv_nsec) / 1e3;
}

arena bench_octagon(float radius) {
    arena a{};
    a.num_verts = 8;
    for (int i = 0; i < 8; i++) {
        const float t = static_cast<float>(M_PI) * static_cast<float>(2 * i + 1) / 8.f;
        a.verts[i] = {radius * std::cos(t), radius * std::sin(t)};
    }
    return a;
}
