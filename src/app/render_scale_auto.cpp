// The Auto render scale's measurements and choices.
#include "app/render_scale_auto.h"

#include <algorithm>

namespace {

// The scales Auto chooses from, largest first; those below 50 % only where
// 50 % cannot hold 30 frames a second.
constexpr float STEPS[] = {1.f, 0.875f, 0.75f, 0.625f, 0.5f, 5.f / 12.f, 1.f / 3.f};
constexpr int STEP_COUNT = static_cast<int>(sizeof STEPS / sizeof STEPS[0]);
constexpr int HALF_STEP = 4; // 50 %

constexpr double WINDOW_MS = 1000.0; // frames measured between two choices, at least
constexpr int WINDOW_MIN_FRAMES = 4;
constexpr int MAX_WINDOW_FRAMES = 512;
constexpr int SETTLE_FRAMES = 3;    // frames after a change not measured: the new picture is made
constexpr double HEADROOM = 0.9;    // a scale chosen must be predicted within this share of the goal
constexpr double SLOWEST_MS = 1000.0 / 30.0; // 30 frames a second
// Without a second scale measured, this share of a frame is taken as not
// depending on the scale (ticks, geometry, the swap): a guess on the safe
// side, so a step up is predicted to cost more than it will.
constexpr double FIXED_SHARE_GUESS = 0.25;
constexpr double MODEL_AGE_MS = 30000.0; // a measurement older than this tells nothing of the scene
constexpr double MEASURED_TRUSTED_MS = 10000.0; // a step measured this lately is taken as measured
constexpr double BLOCK_MS = 60000.0; // how long a step found too slow stays out of reach at most
constexpr double LIGHTER = 0.8;      // a scene this much faster may have room for it again
constexpr double UP_WAIT_MS = 2000.0;    // after a change, before a step up is tried
constexpr double UP_WAIT_LONGEST_MS = 32000.0;
constexpr double REGRET_MS = 5000.0; // a step down this soon after a step up doubles the wait

double period = 1000.0 / 60.0;
int step = 0;
double window_start = 0.0;
bool window_open = false;
double samples[MAX_WINDOW_FRAMES];
int sample_count = 0;
int settle = 0;
double measured_ms[STEP_COUNT];
double measured_at[STEP_COUNT];
double last_change = 0.0, last_up = -1e300;
double up_wait = UP_WAIT_MS;
int changes = 0;

struct block {
    bool on;
    double since;
    double reference; // the frame's time at the step below when it began, 0 until measured
};
block blocks[STEP_COUNT];

double median_of_window() {
    double *middle = samples + sample_count / 2;
    std::nth_element(samples, middle, samples + sample_count);
    return *middle;
}

// The frame's time at scale s: a part that does not depend on the scale and
// one that grows with the pixels, fitted through the measurement at the
// current scale and, where there is one of this scene, another scale's.
struct cost_model {
    double fixed_ms, per_area_ms; // per_area_ms at a scale of 1
    double at(float s) const { return fixed_ms + per_area_ms * s * s; }
};

cost_model fit(double now) {
    const double s = STEPS[step], t = measured_ms[step];
    int other = -1;
    for (int k = 0; k < STEP_COUNT; k++)
        if (k != step && measured_ms[k] > 0.0 && now - measured_at[k] <= MODEL_AGE_MS &&
            (other < 0 || measured_at[k] > measured_at[other]))
            other = k;
    if (other >= 0) {
        const double so = STEPS[other], to = measured_ms[other];
        const double per_area = (t - to) / (s * s - so * so);
        const double fixed = t - per_area * s * s;
        if (per_area > 0.0 && fixed >= 0.0)
            return {fixed, per_area};
    }
    const double fixed = FIXED_SHARE_GUESS * t;
    return {fixed, (t - fixed) / (s * s)};
}

// A step's frame time: as measured, where it was measured lately, else as
// the model predicts.
double expected_ms(const cost_model &model, int k, double now) {
    if (k != step && measured_ms[k] > 0.0 && now - measured_at[k] <= MEASURED_TRUSTED_MS)
        return measured_ms[k];
    return model.at(STEPS[k]);
}

// The largest scale expected to fit, below any step found too slow: in the
// period between 50 % and 100 %; 50 % if none does but it holds 30 frames a
// second; below 50 % only where it does not, the largest that fits the
// period or else 30 frames a second, or the smallest.
int best_step(const cost_model &model, double now) {
    int first = 0;
    for (int k = 0; k < STEP_COUNT; k++)
        if (blocks[k].on)
            first = k + 1;
    for (int k = first; k <= HALF_STEP; k++)
        if (expected_ms(model, k, now) <= period * HEADROOM)
            return k;
    // 50 % that holds 30 frames a second is kept, with no headroom: below
    // it the picture gets coarse, so only a 50 % measured too slow gives way.
    if (first <= HALF_STEP && expected_ms(model, HALF_STEP, now) <= SLOWEST_MS)
        return HALF_STEP;
    for (double goal : {period, SLOWEST_MS})
        for (int k = std::max(first, HALF_STEP + 1); k < STEP_COUNT; k++)
            if (expected_ms(model, k, now) <= goal * HEADROOM)
                return k;
    return STEP_COUNT - 1;
}

// The steps above the current one found too slow stay out of reach until
// the scene gets lighter (the current step's frames a fifth faster than
// when the block began) or a minute has passed.
void update_blocks(double now) {
    for (int k = 0; k < step; k++) {
        block &b = blocks[k];
        if (!b.on)
            continue;
        if (b.reference == 0.0)
            b.reference = measured_ms[step];
        else if (measured_ms[step] < LIGHTER * b.reference || now - b.since > BLOCK_MS)
            b.on = false;
    }
}

void change_to(int k, double now) {
    if (k > step && now - last_up <= REGRET_MS)
        up_wait = std::min(up_wait * 2.0, UP_WAIT_LONGEST_MS);
    if (k > step)
        blocks[step] = {true, now, 0.0};
    if (k < step)
        last_up = now;
    step = k;
    last_change = now;
    settle = SETTLE_FRAMES;
    changes++;
}

// A window of frames is measured: a step down when its frames do not fit,
// at once; a step up, one at a time, when the model predicts it fits and
// the scale has held for a while.
void choose(double now) {
    measured_ms[step] = median_of_window();
    measured_at[step] = now;
    const double goal = step > HALF_STEP ? SLOWEST_MS : period;
    blocks[step].on = false;
    update_blocks(now);
    const int best = best_step(fit(now), now);
    if (measured_ms[step] > goal && best > step)
        change_to(best, now);
    else if (best < step && now - last_change >= up_wait)
        change_to(step - 1, now);
}

} // namespace

void render_scale_auto_reset(double period_ms) {
    period = period_ms;
    step = 0;
    window_open = false;
    sample_count = 0;
    settle = 0;
    std::fill(measured_ms, measured_ms + STEP_COUNT, 0.0);
    std::fill(measured_at, measured_at + STEP_COUNT, 0.0);
    last_change = 0.0;
    last_up = -1e300;
    up_wait = UP_WAIT_MS;
    changes = 0;
    std::fill(blocks, blocks + STEP_COUNT, block{false, 0.0, 0.0});
}

void render_scale_auto_frame(float scale, double work_ms, double now_ms) {
    if (scale != STEPS[step])
        return; // drawn before the last change reached the frame
    if (settle > 0) {
        settle--;
        return;
    }
    if (!window_open) {
        window_open = true;
        window_start = now_ms - work_ms;
        sample_count = 0;
        if (last_change == 0.0)
            last_change = window_start;
    }
    if (sample_count < MAX_WINDOW_FRAMES)
        samples[sample_count++] = work_ms;
    if (now_ms - window_start < WINDOW_MS || sample_count < WINDOW_MIN_FRAMES)
        return;
    choose(now_ms);
    window_open = false;
}

float render_scale_auto_scale() {
    return STEPS[step];
}

int render_scale_auto_changes() {
    return changes;
}
