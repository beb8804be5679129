// The Auto render scale against machines of known cost: a frame takes a
// part that does not depend on the scale and a part that grows with the
// scene's pixels, with a little deterministic jitter, and the loop draws at
// whatever scale Auto chose last.
#include "app/render_scale_auto.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace {

constexpr double PERIOD_MS = 1000.0 / 60.0;

struct machine {
    double fixed_ms, full_area_ms; // a frame at scale s: fixed + full_area * s * s
    double jitter;                 // share of the frame's time it varies by, up and down
};

struct run_result {
    float final_scale;
    int changes;
    std::vector<double> change_times; // ms
    std::vector<float> scales;        // each change's new scale
};

// Frames for the given time, each reported as the loop reports it.
run_result run(const machine &m, double seconds, double start_ms = 0.0) {
    run_result r{};
    double now = start_ms;
    float shown = render_scale_auto_scale();
    const int changes_before = render_scale_auto_changes();
    unsigned jitter_state = 12345u;
    while (now < start_ms + seconds * 1000.0) {
        jitter_state = jitter_state * 1103515245u + 12345u;
        const double wobble = ((jitter_state >> 16) % 2001) / 1000.0 - 1.0; // -1 to 1
        const double ms =
            (m.fixed_ms + m.full_area_ms * shown * shown) * (1.0 + m.jitter * wobble);
        now += ms;
        render_scale_auto_frame(shown, ms, now);
        const float next = render_scale_auto_scale();
        if (next != shown) {
            r.change_times.push_back(now);
            r.scales.push_back(next);
        }
        shown = next;
    }
    r.final_scale = shown;
    r.changes = render_scale_auto_changes() - changes_before;
    return r;
}

} // namespace

// Where 100 % already fits the display's period, nothing changes: the
// picture stays the one drawn straight at the window's size.
TEST(RenderScaleAuto, StaysAt100WhereTheFrameAlreadyFits) {
    render_scale_auto_reset(PERIOD_MS);
    const run_result r = run({6.0, 9.0, 0.1}, 60.0); // 15 ms at 100 %
    EXPECT_EQ(r.final_scale, 1.f);
    EXPECT_EQ(r.changes, 0);
}

// A full screen that takes several times the period at 100 %: Auto finds
// the largest scale that fits (or 50 %, which holds 30 frames a second)
// within twenty seconds and then holds it for the rest of a minute,
// whatever the jitter.
TEST(RenderScaleAuto, SettlesOnAScaleThatFitsAndHoldsIt) {
    struct {
        machine m;
        float settled;
    } cases[] = {
        {{4.0, 52.0, 0.1}, 0.5f},    // 56 ms at 100 %, 24.3 at 62.5 %, 17 at 50 %
        {{3.0, 20.0, 0.1}, 0.75f},   // 23 ms at 100 %, 18.3 at 87.5 %, 14.25 at 75 %
        {{2.0, 16.0, 0.05}, 0.875f}, // 18 ms at 100 %, 14.25 at 87.5 %
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(testing::Message() << c.m.fixed_ms << " + " << c.m.full_area_ms << " s^2");
        render_scale_auto_reset(PERIOD_MS);
        EXPECT_EQ(run(c.m, 20.0).final_scale, c.settled);
        const run_result rest = run(c.m, 40.0, 20000.0);
        EXPECT_EQ(rest.final_scale, c.settled);
        EXPECT_EQ(rest.changes, 0) << "the scale pumps in a steady scene";
    }
}

// Between two changes at least a second passes, also while Auto steps down
// one change after another (here on a machine where the scale changes
// nothing, so every step down still misses).
TEST(RenderScaleAuto, ChangesAtMostOnceASecond) {
    render_scale_auto_reset(PERIOD_MS);
    const run_result r = run({40.0, 0.0, 0.05}, 10.0);
    ASSERT_GE(r.changes, 2);
    EXPECT_EQ(r.final_scale, 1.f / 3.f);
    for (size_t i = 1; i < r.change_times.size(); i++)
        EXPECT_GE(r.change_times[i] - r.change_times[i - 1], 1000.0) << "change " << i;
}

// A scale measured too slow is not tried again at once, even where the
// model fitted at other scales predicts that it fits (here the frame grows
// by a cliff above 62.5 %): a minute holds a handful of changes, not one
// every other second.
TEST(RenderScaleAuto, AScaleFoundTooSlowIsNotTriedAgainAndAgain) {
    render_scale_auto_reset(PERIOD_MS);
    double now = 0.0;
    float shown = 1.f;
    int changes = 0;
    while (now < 60000.0) {
        const double ms = shown > 0.7f ? 25.0 + 35.0 * shown * shown : 4.0 + 16.0 * shown * shown;
        now += ms;
        render_scale_auto_frame(shown, ms, now);
        changes += render_scale_auto_scale() != shown;
        shown = render_scale_auto_scale();
    }
    EXPECT_LE(changes, 6);
    EXPECT_EQ(shown, 0.625f);
}

// Below 50 % only where 50 % cannot hold 30 frames a second; where it
// can, 50 % is as low as Auto goes, even if it misses the display's period.
TEST(RenderScaleAuto, GoesBelowHalfOnlyWhereHalfCannotHoldThirtyFrames) {
    // 26 ms at 50 % (38 frames a second), and 31 ms (32 a second): near the
    // limit, but it holds.
    for (const machine &m : {machine{14.0, 48.0, 0.05}, machine{19.0, 48.0, 0.05}}) {
        render_scale_auto_reset(PERIOD_MS);
        const run_result holds = run(m, 30.0);
        EXPECT_EQ(holds.final_scale, 0.5f) << m.fixed_ms + m.full_area_ms / 4 << " ms at 50 %";
        for (float s : holds.scales)
            EXPECT_GE(s, 0.5f);
    }

    render_scale_auto_reset(PERIOD_MS);
    const run_result cannot = run({10.0, 120.0, 0.05}, 30.0); // 40 ms at 50 %: 25 a second
    EXPECT_LT(cannot.final_scale, 0.5f);
    EXPECT_GE(cannot.final_scale, 1.f / 3.f);
}

// A lighter scene (the game's menu after play) gives room: Auto steps back
// up, one step at a time, to the largest scale that fits.
TEST(RenderScaleAuto, StepsBackUpWhenTheSceneGetsLighter) {
    render_scale_auto_reset(PERIOD_MS);
    run({4.0, 52.0, 0.05}, 20.0);
    ASSERT_LE(render_scale_auto_scale(), 0.625f);
    const float before = render_scale_auto_scale();
    const run_result lighter = run({3.0, 10.0, 0.05}, 40.0, 20000.0); // 13 ms at 100 %
    EXPECT_EQ(lighter.final_scale, 1.f);
    // One step of 12.5 % at a time, two seconds or more apart.
    float previous = before;
    for (size_t i = 0; i < lighter.scales.size(); i++) {
        EXPECT_FLOAT_EQ(lighter.scales[i] - previous, 0.125f) << "step " << i;
        previous = lighter.scales[i];
        if (i > 0) {
            EXPECT_GE(lighter.change_times[i] - lighter.change_times[i - 1], 2000.0) << "step " << i;
        }
    }
}

// A frame drawn at another scale than Auto's last choice (drawn before the
// choice reached the loop) does not count for the new scale.
TEST(RenderScaleAuto, FramesOfAnotherScaleAreNotCounted) {
    render_scale_auto_reset(PERIOD_MS);
    double now = 0.0;
    for (int i = 0; i < 200; i++) {
        now += 60.0;
        render_scale_auto_frame(0.5f, 60.0, now); // never the scale Auto asked for
    }
    EXPECT_EQ(render_scale_auto_scale(), 1.f);
    EXPECT_EQ(render_scale_auto_changes(), 0);
}
