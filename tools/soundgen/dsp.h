// Building blocks of the sound generator: a seeded noise source, oscillators,
// filters and envelopes. Every function uses only +, -, *, / and sqrt, never
// the maths library's sin or exp, whose last bits may differ between builds
// and processors: the generator must write the same bytes on every machine.
#pragma once

#include <cstdint>
#include <vector>

constexpr double DSP_PI = 3.14159265358979323846;
constexpr int DSP_RATE = 44100; // samples per second of everything generated

// xorshift64*: the tool's own generator, independent of the game's.
struct dsp_rng {
    uint64_t state;
    explicit dsp_rng(uint64_t seed) : state(seed ? seed : 0x9e3779b97f4a7c15ull) {}
    uint64_t next();
    double uniform(); // [0, 1)
    double noise();   // [-1, 1)
};

// Sine of a phase counted in cycles (1.0 is a full turn).
double dsp_sin(double cycles);
double dsp_cos(double cycles);
double dsp_exp(double x);
double dsp_tanh(double x);
// Frequency in hertz of a MIDI note number (69 is A at 440 Hz); fractional notes bend.
double dsp_note_hz(double note);
// exp(-t / tau): the usual decay envelope.
double dsp_decay(double t, double tau);
// A sweep that starts at from and glides exponentially towards to with time constant tau.
double dsp_glide(double t, double from, double to, double tau);

// Band-limited sawtooth and pulse (polyBLEP); phase advances by hz / rate.
struct dsp_osc {
    double phase = 0.0;
    double saw(double hz);
    double pulse(double hz, double width);
    double sine(double hz);
};

// Zero-delay-feedback state-variable filter; cutoff may change every sample.
struct dsp_svf {
    double ic1 = 0.0, ic2 = 0.0;
    double last_cutoff = -1.0, g = 0.0; // tan is dear: reuse it while the cutoff holds
    double low = 0.0, band = 0.0, high = 0.0;
    void run(double in, double cutoff_hz, double q);
};

struct dsp_one_pole {
    double state = 0.0;
    double last_cutoff = -1.0, a = 0.0;
    double lowpass(double in, double cutoff_hz);
};

// Scales the buffer so its largest magnitude is peak.
void dsp_normalize(std::vector<double> &samples, double peak);
// Linear fades over the first and last given numbers of samples, so the sound
// starts and ends at zero without a click.
void dsp_fade_edges(std::vector<double> &samples, int fade_in, int fade_out);
int dsp_samples(double seconds);
