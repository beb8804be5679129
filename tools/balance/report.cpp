// Summaries, the difficulty curve's rules and the text of the report.
#include "report.h"

#include <algorithm>
#include <cstdio>

namespace {

// The curve's figures.
constexpr double FIRST_WAVES_CLEARED = 0.95; // the first three waves of level 1
// Compared with wave numbers that count from 0, so waves 0, 1 and 2 fall under the rule.
constexpr int FIRST_WAVES = 3;
constexpr double LAST_WAVES_LOW = 0.10; // the last two waves of level 2
constexpr double LAST_WAVES_HIGH = 0.40;
constexpr int LAST_WAVES = 2;
constexpr double NONE_BELOW = 0.05;

// Summaries number levels and waves from 0, the report from 1: level 0, wave 2 reads "1-3".
std::string name_of(const wave_summary &w) {
    return std::to_string(w.level + 1) + "-" + std::to_string(w.wave + 1);
}

// Rounds for display only. The rules compare the unrounded share, so 0.948 prints as "95 %" and
// still breaks the 95 % rule.
std::string percent(double share) {
    char text[16];
    std::snprintf(text, sizeof text, "%.0f %%", 100.0 * share);
    return text;
}

// The conditional covers the whole right-hand side: the first break goes in bare, each later one
// with a comma before it.
void add_break(std::string &detail, const std::string &text) {
    detail += detail.empty() ? text : ", " + text;
}

} // namespace

// Fills in what the attempts alone can tell. The label and the foe counts stay empty and zero
// here; the caller sets them from the level's data before the table is made.
wave_summary report_summarise(int level, int wave, const std::vector<attempt_result> &attempts) {
    wave_summary s{};
    s.level = level;
    s.wave = wave;
    s.attempts = static_cast<int>(attempts.size());
    std::vector<int> clear_ticks;
    int lost = 0, timed_out = 0;
    for (const attempt_result &a : attempts) {
        if (a.cleared)
            clear_ticks.push_back(a.play_ticks);
        lost += a.ships_lost;
        timed_out += a.timed_out;
    }
    // Returns before the divisions by the number of attempts; the shares keep the zeros they were
    // initialised with.
    if (s.attempts == 0) {
        s.median_clear_ticks = -1;
        return s;
    }
    // A double, so that the divisions below keep their fractions: 3 ships lost in 2 attempts give
    // 1.5, not 1.
    const double n = s.attempts;
    s.cleared_share = clear_ticks.size() / n;
    s.ships_lost = lost / n;
    s.timed_out_share = timed_out / n;
    std::sort(clear_ticks.begin(), clear_ticks.end());
    // Only cleared attempts have an entry, so failures don't pull the median. Of 5 sorted values
    // it is the one at index 2; of an even number it is the mean of the middle two, cut to a whole
    // tick (400 and 403 give 401).
    const size_t c = clear_ticks.size();
    if (c == 0)
        s.median_clear_ticks = -1;
    else if (c % 2)
        s.median_clear_ticks = clear_ticks[c / 2];
    else
        s.median_clear_ticks = (clear_ticks[c / 2 - 1] + clear_ticks[c / 2]) / 2;
    return s;
}

// Each rule starts as holding, and a break clears the flag and adds to its detail, so one pass
// names all the waves at fault. The first and last rules also fail when their level has too few
// waves; the other three hold on an empty list.
std::vector<curve_rule> report_curve(const std::vector<wave_summary> &waves) {
    std::vector<curve_rule> rules;

    curve_rule first{"the first three waves of level 1 cleared in at least 95 % of attempts", true,
                     ""};
    int first_seen = 0;
    for (const wave_summary &w : waves) {
        if (w.level != 0 || w.wave >= FIRST_WAVES)
            continue;
        first_seen++;
        if (w.cleared_share < FIRST_WAVES_CLEARED) {
            first.holds = false;
            add_break(first.detail, name_of(w) + " " + percent(w.cleared_share));
        }
    }
    // The loop only sees waves that exist, so without this count a level of one good wave would
    // pass a rule about three.
    if (first_seen < FIRST_WAVES) {
        first.holds = false;
        add_break(first.detail, "level 1 has fewer than three waves");
    }
    rules.push_back(first);

    curve_rule falling{"the share cleared never rises from one wave to the next within a level",
                       true, ""};
    for (size_t i = 1; i < waves.size(); i++) {
        const wave_summary &a = waves[i - 1], &b = waves[i];
        // Equal shares are allowed. The level test skips the pair that joins the end of one level
        // to the start of the next, where the share may rise. Comparing neighbours relies on the
        // summaries being in playing order.
        if (a.level == b.level && b.cleared_share > a.cleared_share) {
            falling.holds = false;
            add_break(falling.detail, name_of(a) + " " + percent(a.cleared_share) + " < " +
                                          name_of(b) + " " + percent(b.cleared_share));
        }
    }
    rules.push_back(falling);

    curve_rule last{"the last two waves of level 2 cleared in 10 to 40 % of attempts", true, ""};
    std::vector<const wave_summary *> second;
    for (const wave_summary &w : waves)
        if (w.level == 1)
            second.push_back(&w);
    // Also guards the unsigned subtraction below, which would wrap round to a huge index with
    // fewer than two waves.
    if (second.size() < LAST_WAVES) {
        last.holds = false;
        add_break(last.detail, "level 2 has fewer than two waves");
    } else {
        // With six waves in the level, i takes 4 and 5. Both bounds belong to the allowed range,
        // so exactly 10 % or 40 % passes.
        for (size_t i = second.size() - LAST_WAVES; i < second.size(); i++) {
            const wave_summary &w = *second[i];
            if (w.cleared_share < LAST_WAVES_LOW || w.cleared_share > LAST_WAVES_HIGH) {
                last.holds = false;
                add_break(last.detail, name_of(w) + " " + percent(w.cleared_share));
            }
        }
    }
    rules.push_back(last);

    curve_rule possible{"no wave cleared in fewer than 5 % of attempts", true, ""};
    curve_rule timer{"no wave lost mostly to its timer (timeouts at most half the failures)", true,
                     ""};
    for (const wave_summary &w : waves) {
        if (w.cleared_share < NONE_BELOW) {
            possible.holds = false;
            add_break(possible.detail, name_of(w) + " " + percent(w.cleared_share));
        }
        // Failures of both kinds, out of time and out of ships. With 60 % cleared, 40 % failed:
        // timeouts of 20 % are just half and pass, 22 % break the rule. The small margin keeps
        // rounding in the subtraction from turning an exact half into a break.
        const double failed = 1.0 - w.cleared_share;
        if (w.timed_out_share > 0 && w.timed_out_share * 2 > failed + 1e-9) {
            timer.holds = false;
            add_break(timer.detail,
                      name_of(w) + " " + percent(w.timed_out_share) + " of " + percent(failed));
        }
    }
    rules.push_back(possible);
    rules.push_back(timer);
    return rules;
}

std::string report_table(const std::vector<wave_summary> &waves, const std::string &header) {
    std::string text = header;
    char line[160];
    // The column widths here must match those of the row format below, or the headings drift from
    // their figures.
    std::snprintf(line, sizeof line, "%-5s %-4s %-16s %4s %4s %8s %8s %6s %8s\n", "level", "wave",
                  "label", "foes", "max", "cleared", "median", "lost", "timeout");
    text += line;
    for (const wave_summary &w : waves) {
        char median[16];
        // A negative median means no attempt cleared the wave. Both cases become text so that they
        // share one right-aligned column.
        if (w.median_clear_ticks < 0)
            std::snprintf(median, sizeof median, "-");
        else
            std::snprintf(median, sizeof median, "%d", w.median_clear_ticks);
        std::snprintf(line, sizeof line, "%-5d %-4d %-16s %4d %4d %8s %8s %6.2f %8s\n", w.level + 1,
                      w.wave + 1, w.label.c_str(), w.foes, w.max_foes,
                      percent(w.cleared_share).c_str(), median, w.ships_lost,
                      percent(w.timed_out_share).c_str());
        text += line;
    }
    return text;
}

// The detail is shown only for a broken rule. One broken rule is enough to turn the closing
// verdict.
std::string report_rules(const std::vector<curve_rule> &rules) {
    std::string text;
    bool all = true;
    for (const curve_rule &r : rules) {
        text += (r.holds ? "holds: " : "FAILS: ") + r.text;
        if (!r.holds)
            text += " (" + r.detail + ")";
        text += "\n";
        all = all && r.holds;
    }
    text += all ? "The curve keeps every rule.\n" : "The curve breaks a rule.\n";
    return text;
}
