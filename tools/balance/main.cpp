// balance ROOT [--attempts N] [--seed S] [--level L] [--wave W] [--out FILE]
//
// The scripted pilot, at its standard skill, plays every wave of both levels
// many times through the deterministic driver, without drawing: each attempt
// is a new game started at that wave with its own seeds for the game's
// generator and the pilot's. The report gives, per wave, the share of
// attempts cleared, the median ticks of wave time a clear took, the ships
// lost per attempt and the share that ran out of time, then checks the
// difficulty curve. Levels and waves are numbered from 1 as the game shows
// them; --level and --wave pick one level or one wave (the curve is then not
// checked). The report goes to FILE or the standard output; the time taken
// goes to the standard error stream, so the report itself is the same on
// every run. Needs an X display (xvfb-run works).
#include "app/driver.h"
#include "attempt.h"
#include "simulation/game/levels.h"
#include "pilot.h"
#include "report.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace {

constexpr int DEFAULT_ATTEMPTS = 50;
constexpr uint32_t DEFAULT_SEED = 1;

struct arguments {
    const char *root = nullptr;
    int attempts = DEFAULT_ATTEMPTS;
    uint32_t seed = DEFAULT_SEED;
    int level = 0, wave = 0; // from 1; 0 for all
    const char *out = nullptr;
};

[[noreturn]] void usage() {
    std::fprintf(stderr, "usage: balance ROOT [--attempts N] [--seed S] [--level L] [--wave W] "
                         "[--out FILE]\n");
    std::exit(2);
}

int number(const char *text, int lowest) {
    char *end = nullptr;
    const long value = std::strtol(text, &end, 10);
    if (!*text || *end || value < lowest || value > 1000000)
        usage();
    return static_cast<int>(value);
}

arguments read_arguments(int argc, char **argv) {
    arguments a;
    for (int i = 1; i < argc; i++) {
        const bool has_value = i + 1 < argc;
        if (!std::strcmp(argv[i], "--attempts") && has_value)
            a.attempts = number(argv[++i], 1);
        else if (!std::strcmp(argv[i], "--seed") && has_value)
            a.seed = static_cast<uint32_t>(number(argv[++i], 0));
        else if (!std::strcmp(argv[i], "--level") && has_value)
            a.level = number(argv[++i], 1);
        else if (!std::strcmp(argv[i], "--wave") && has_value)
            a.wave = number(argv[++i], 1);
        else if (!std::strcmp(argv[i], "--out") && has_value)
            a.out = argv[++i];
        else if (argv[i][0] != '-' && !a.root)
            a.root = argv[i];
        else
            usage();
    }
    if (!a.root || (a.wave && !a.level))
        usage();
    return a;
}

std::string header(const arguments &a) {
    const pilot_skill &s = PILOT_STANDARD_SKILL;
    char text[1024];
    std::snprintf(
        text, sizeof text,
        "Kelvaris balance report, written by tools/balance; do not edit by hand.\n"
        "\n"
        "The scripted pilot at its standard skill (it flees foes and bombs within %.1f\n"
        "units and walls within %.1f, fetches power-ups within %.1f, aims at the nearest\n"
        "foe with up to %.2f radians of error, looks at the arena every %d ticks)\n"
        "plays each wave %d times. Every attempt is a new game started at that wave: a\n"
        "fresh ship and one in reserve, no power-up, the game's generator and the\n"
        "pilot's seeded for the attempt (base seed %u). Level 1 is data/level-0.txt,\n"
        "level 2 data/level-1.txt.\n"
        "\n"
        "cleared  share of attempts in which every foe of the wave was destroyed\n"
        "median   median ticks of wave time (1350 in all) that a clear took\n"
        "lost     ships destroyed by foes and bombs per attempt (two ships at most)\n"
        "timeout  share of attempts that ran out of wave time\n"
        "\n",
        s.threat_radius, s.wall_margin, s.pickup_reach, s.aim_error, s.reaction_ticks, a.attempts,
        a.seed);
    return text;
}

} // namespace

int main(int argc, char **argv) {
    const arguments args = read_arguments(argc, argv);
    const auto start = std::chrono::steady_clock::now();
    driver_start(args.root, nullptr, DRIVER_HEADLESS);

    std::vector<wave_summary> summaries;
    for (int level = 0; level < NUM_LEVELS; level++) {
        if (args.level && args.level != level + 1)
            continue;
        const struct level *l = levels[level];
        if (args.wave > l->num_waves)
            usage();
        for (int wave = 0; wave < l->num_waves; wave++) {
            if (args.wave && args.wave != wave + 1)
                continue;
            std::vector<attempt_result> results;
            for (int attempt = 0; attempt < args.attempts; attempt++)
                results.push_back(attempt_play(level, wave,
                                               attempt_seeds_for(args.seed, level, wave, attempt),
                                               &PILOT_STANDARD_SKILL));
            wave_summary s = report_summarise(level, wave, results);
            const struct wave *w = l->waves[wave];
            s.label = w->label ? w->label : "";
            s.foes = w->foe_count;
            s.max_foes = w->max_foes;
            summaries.push_back(s);
            std::fprintf(stderr, "level %d wave %d: %.0f %% cleared\n", level + 1, wave + 1,
                         100.0 * s.cleared_share);
        }
    }
    driver_stop();

    std::string text = report_table(summaries, header(args));
    if (!args.level)
        text += "\n" + report_rules(report_curve(summaries));
    FILE *out = args.out ? std::fopen(args.out, "w") : stdout;
    if (!out || std::fputs(text.c_str(), out) < 0 || (args.out && std::fclose(out) != 0)) {
        std::fprintf(stderr, "balance: cannot write %s\n", args.out ? args.out : "the report");
        return 1;
    }
    const double seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    std::fprintf(stderr, "balance: %zu waves, %d attempts each, in %.0f seconds\n",
                 summaries.size(), args.attempts, seconds);
    return 0;
}
