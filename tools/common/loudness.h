// Loudness measures for judging the game's mix, after the broadcast
// loudness recommendation: K-weighting (a high shelf for the head's effect
// and a high-pass that ignores rumble), mean square summed over channels,
// and -0.691 + 10 log10 of it in LUFS, where a full-scale 1 kHz sine in one
// channel reads about -3. Short-term loudness uses 3-second windows; a sound
// shorter than that (a shot, a chime) is judged by its loudest 100 ms, the
// way the ear hears a short event against a steady bed. Header-only, so the
// mix tool and the tests measure with the same code.
#pragma once

#include <algorithm>
#include <cmath>
#include <vector>

namespace loudness {

constexpr double SHORT_TERM_SECONDS = 3.0;
constexpr double EVENT_SECONDS = 0.1;
constexpr double HOP_SECONDS = 0.05; // window step for both measures
constexpr double SILENCE_LUFS = -120.0;

// One biquad section, direct form I.
struct biquad {
    double b0, b1, b2, a1, a2;
    double x1 = 0, x2 = 0, y1 = 0, y2 = 0;
    double run(double x) {
        const double y = b0 * x + b1 * x1 + b2 * x2 - a1 * y1 - a2 * y2;
        x2 = x1, x1 = x, y2 = y1, y1 = y;
        return y;
    }
};

// The two K-weighting stages for a sample rate, from their analogue
// prototypes (shelf at 1682 Hz, +4 dB; high-pass at 38 Hz).
inline void k_weighting(double rate, biquad *shelf, biquad *high_pass) {
    const double pi = 3.14159265358979323846;
    {
        const double f0 = 1681.974450955533, gain_db = 3.999843853973347, q = 0.7071752369554196;
        const double k = std::tan(pi * f0 / rate);
        const double vh = std::pow(10.0, gain_db / 20.0);
        const double vb = std::pow(vh, 0.4996667741545416);
        const double a0 = 1.0 + k / q + k * k;
        *shelf = {(vh + vb * k / q + k * k) / a0, 2.0 * (k * k - vh) / a0,
                  (vh - vb * k / q + k * k) / a0, 2.0 * (k * k - 1.0) / a0,
                  (1.0 - k / q + k * k) / a0};
    }
    {
        const double f0 = 38.13547087602444, q = 0.5003270373238773;
        const double k = std::tan(pi * f0 / rate);
        const double a0 = 1.0 + k / q + k * k;
        *high_pass = {1.0, -2.0, 1.0, 2.0 * (k * k - 1.0) / a0, (1.0 - k / q + k * k) / a0};
    }
}

// K-weighted power of each sample frame, summed over the channels.
inline std::vector<double> weighted_power(const std::vector<std::vector<double>> &channels,
                                          double rate) {
    const size_t frames = channels.empty() ? 0 : channels[0].size();
    std::vector<double> power(frames, 0.0);
    for (const std::vector<double> &ch : channels) {
        biquad shelf{}, high_pass{};
        k_weighting(rate, &shelf, &high_pass);
        for (size_t i = 0; i < frames; i++) {
            const double y = high_pass.run(shelf.run(ch[i]));
            power[i] += y * y;
        }
    }
    return power;
}

inline double to_lufs(double mean_power) {
    return mean_power > 0 ? std::max(SILENCE_LUFS, -0.691 + 10.0 * std::log10(mean_power))
                          : SILENCE_LUFS;
}

// Loudness of every window of the given length, stepped by HOP_SECONDS; a
// signal shorter than one window gives one value over a window padded with
// silence.
inline std::vector<double> windows(const std::vector<double> &power, double rate, double seconds) {
    const size_t length = static_cast<size_t>(seconds * rate);
    const size_t hop = static_cast<size_t>(HOP_SECONDS * rate);
    std::vector<double> prefix(power.size() + 1, 0.0);
    for (size_t i = 0; i < power.size(); i++)
        prefix[i + 1] = prefix[i] + power[i];
    std::vector<double> out;
    if (power.size() <= length) {
        out.push_back(to_lufs(prefix.back() / static_cast<double>(length)));
        return out;
    }
    for (size_t start = 0; start + length <= power.size(); start += hop)
        out.push_back(
            to_lufs((prefix[start + length] - prefix[start]) / static_cast<double>(length)));
    return out;
}

inline double median(std::vector<double> v) {
    if (v.empty())
        return SILENCE_LUFS;
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

inline double maximum(const std::vector<double> &v) {
    return v.empty() ? SILENCE_LUFS : *std::max_element(v.begin(), v.end());
}

// The median short-term loudness of a steady signal such as the music.
inline double short_term(const std::vector<std::vector<double>> &channels, double rate) {
    return median(windows(weighted_power(channels, rate), rate, SHORT_TERM_SECONDS));
}

// The loudness of a short sound: its loudest 100 ms.
inline double event(const std::vector<std::vector<double>> &channels, double rate) {
    return maximum(windows(weighted_power(channels, rate), rate, EVENT_SECONDS));
}

// The largest sample magnitude in dB relative to full scale.
inline double peak_dbfs(const std::vector<std::vector<double>> &channels) {
    double peak = 0;
    for (const std::vector<double> &ch : channels)
        for (double s : ch)
            peak = std::max(peak, std::fabs(s));
    return peak > 0 ? 20.0 * std::log10(peak) : SILENCE_LUFS;
}

} // namespace loudness
