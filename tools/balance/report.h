// What many attempts at the waves of the levels add up to: a summary per
// wave, the rules the difficulty curve must keep, and the report as text.
#pragma once

#include "attempt.h"

#include <string>
#include <vector>

struct wave_summary {
    int level, wave; // from 0
    std::string label;
    int foes, max_foes;
    int attempts;
    double cleared_share;   // 0..1
    int median_clear_ticks; // of the cleared attempts; -1 when none cleared
    double ships_lost;      // per attempt
    double timed_out_share; // 0..1
};

// The figures of one wave from its attempts.
wave_summary report_summarise(int level, int wave, const std::vector<attempt_result> &attempts);

struct curve_rule {
    std::string text;
    bool holds;
    std::string detail; // the waves that break it, when it does not hold
};

// The rules of the difficulty curve, checked on the summaries of every wave
// of both levels in order (level 0 first).
std::vector<curve_rule> report_curve(const std::vector<wave_summary> &waves);

// The table, one line a wave, under a header that says how it was made.
std::string report_table(const std::vector<wave_summary> &waves, const std::string &header);
// The rules, one line each, and a closing verdict.
std::string report_rules(const std::vector<curve_rule> &rules);
