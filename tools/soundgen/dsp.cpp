// Oscillators, filters and envelopes for the sound generator, written with
// plain arithmetic so the output is the same to the bit everywhere.
#include "dsp.h"

#include <cmath>

// The shifts never turn a nonzero state into zero, and the constructor replaces a zero seed, so
// the sequence cannot stick at zero. The multiplication scrambles only the returned value, not the
// state.
uint64_t dsp_rng::next() {
    state ^= state >> 12;
    state ^= state << 25;
    state ^= state >> 27;
    return state * 0x2545f4914f6cdd1dull;
}

double dsp_rng::uniform() {
    // The top 53 bits fill a double's precision exactly; the divisor is 2^53, so 1.0 is never
    // reached.
    return static_cast<double>(next() >> 11) * (1.0 / 9007199254740992.0);
}

double dsp_rng::noise() {
    return uniform() * 2.0 - 1.0;
}

namespace {

// Taylor series of sin on [-pi/2, pi/2]; the error stays below 1e-9.
double sin_near_zero(double x) {
    const double x2 = x * x;
    double term = x, sum = x;
    for (int n = 1; n <= 8; n++) {
        term = -term * x2 / static_cast<double>((2 * n) * (2 * n + 1));
        sum += term;
    }
    return sum;
}

} // namespace

double dsp_sin(double cycles) {
    // Taking the floor also wraps negative phases: -0.25 becomes 0.75, which folds to 0.5 - 0.75 =
    // -0.25.
    double turn = cycles - std::floor(cycles); // [0, 1)
    // Fold onto [-1/4, 1/4] of a turn, where the series converges fast.
    if (turn > 0.75)
        turn -= 1.0;
    else if (turn > 0.25)
        turn = 0.5 - turn;
    return sin_near_zero(turn * 2.0 * DSP_PI);
}

double dsp_cos(double cycles) {
    return dsp_sin(cycles + 0.25);
}

double dsp_exp(double x) {
    if (x < -700.0)
        return 0.0;
    constexpr double LN2 = 0.69314718055994530942;
    // Splits x so that e^x = 2^k * e^r, keeping the series short. For x = 1, k = 1 and r = 0.307;
    // the sum 1.359 doubled gives 2.718.
    const double k = std::floor(x / LN2 + 0.5);
    const double r = x - k * LN2; // |r| <= ln 2 / 2
    double term = 1.0, sum = 1.0;
    for (int n = 1; n <= 14; n++) {
        term *= r / n;
        sum += term;
    }
    return std::ldexp(sum, static_cast<int>(k));
}

double dsp_tanh(double x) {
    // Beyond 20 the result rounds to 1 anyway, and dsp_exp(2x) would overflow for large x, leaving
    // infinity over infinity.
    if (x > 20.0)
        return 1.0;
    if (x < -20.0)
        return -1.0;
    const double e = dsp_exp(2.0 * x);
    return (e - 1.0) / (e + 1.0);
}

double dsp_note_hz(double note) {
    constexpr double LN2 = 0.69314718055994530942;
    return 440.0 * dsp_exp((note - 69.0) / 12.0 * LN2);
}

double dsp_decay(double t, double tau) {
    return t < 0.0 ? 0.0 : dsp_exp(-t / tau);
}

double dsp_glide(double t, double from, double to, double tau) {
    // Before t = 0 the decay is 0, so this returns to, not from.
    return to + (from - to) * dsp_decay(t, tau);
}

namespace {

// The polyBLEP correction that rounds off a jump at phase 0.
double poly_blep(double t, double dt) {
    // Only samples within one step dt of the wrap are corrected: from 0 towards 1 just before it,
    // from -1 back to 0 just after.
    if (t < dt) {
        t /= dt;
        return t + t - t * t - 1.0;
    }
    if (t > 1.0 - dt) {
        t = (t - 1.0) / dt;
        return t * t + t + t + 1.0;
    }
    return 0.0;
}

} // namespace

double dsp_osc::saw(double hz) {
    const double dt = hz / DSP_RATE;
    // The saw drops by 2 at the wrap, so the correction is subtracted: at phase 0, -1 - (-1) = 0,
    // the middle of the jump.
    const double value = 2.0 * phase - 1.0 - poly_blep(phase, dt);
    phase += dt;
    phase -= std::floor(phase);
    return value;
}

double dsp_osc::pulse(double hz, double width) {
    const double dt = hz / DSP_RATE;
    double value = phase < width ? 1.0 : -1.0;
    value += poly_blep(phase, dt);
    // Phase counted from the falling edge, wrapped into [0, 1) as poly_blep needs: width 0.25 at
    // phase 0.1 gives 0.85.
    double falling = phase - width;
    falling -= std::floor(falling);
    value -= poly_blep(falling, dt);
    value -= 2.0 * width - 1.0; // a narrow pulse sits off centre: keep it free of DC
    phase += dt;
    phase -= std::floor(phase);
    return value;
}

double dsp_osc::sine(double hz) {
    const double value = dsp_sin(phase);
    phase += hz / DSP_RATE;
    phase -= std::floor(phase);
    return value;
}

void dsp_svf::run(double in, double cutoff_hz, double q) {
    if (cutoff_hz != last_cutoff) {
        last_cutoff = cutoff_hz;
        double fraction = cutoff_hz / DSP_RATE;
        // Stays below half the rate, where the tangent grows without bound; the limit is 19845 Hz.
        if (fraction > 0.45)
            fraction = 0.45;
        if (fraction < 0.0001)
            fraction = 0.0001;
        g = dsp_sin(fraction * 0.5) / dsp_cos(fraction * 0.5); // tan(pi f / rate)
    }
    const double k = 1.0 / q;
    const double a1 = 1.0 / (1.0 + g * (g + k));
    const double a2 = g * a1;
    const double a3 = g * a2;
    // Solves the feedback loop algebraically, without a sample's delay. v1 and v2 both need the
    // old ic1 and ic2, so these are updated afterwards.
    const double v3 = in - ic2;
    const double v1 = a1 * ic1 + a2 * v3;
    const double v2 = ic2 + a2 * ic1 + a3 * v3;
    ic1 = 2.0 * v1 - ic1;
    ic2 = 2.0 * v2 - ic2;
    low = v2;
    band = v1;
    high = in - k * v1 - v2;
}

double dsp_one_pole::lowpass(double in, double cutoff_hz) {
    if (cutoff_hz != last_cutoff) {
        last_cutoff = cutoff_hz;
        a = 1.0 - dsp_exp(-2.0 * DSP_PI * cutoff_hz / DSP_RATE);
    }
    state += a * (in - state);
    return state;
}

void dsp_normalize(std::vector<double> &samples, double peak) {
    double largest = 0.0;
    for (double s : samples)
        largest = std::fabs(s) > largest ? std::fabs(s) : largest;
    // A silent or empty buffer stays as it is, avoiding a division by zero.
    if (largest <= 0.0)
        return;
    const double scale = peak / largest;
    for (double &s : samples)
        s *= scale;
}

void dsp_fade_edges(std::vector<double> &samples, int fade_in, int fade_out) {
    const int n = static_cast<int>(samples.size());
    for (int i = 0; i < fade_in && i < n; i++)
        samples[i] *= static_cast<double>(i) / fade_in;
    // Mirrors the fade-in from the last sample, which becomes 0. In a short buffer the fades
    // overlap and their gains multiply.
    for (int i = 0; i < fade_out && i < n; i++)
        samples[n - 1 - i] *= static_cast<double>(i) / fade_out;
}

int dsp_samples(double seconds) {
    return static_cast<int>(seconds * DSP_RATE + 0.5);
}
