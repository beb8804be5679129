// The game's sound effects. Shots fire every few ticks for minutes on end, so
// they are short, soft-edged and mid-pitched; explosions are filtered noise
// over a falling thump, the ship's bigger and longer than a foe's; power-ups
// chime upwards.
#include "effects.h"

#include "dsp.h"

#include <cstddef>

namespace {

// Peak levels, chosen for how loud each effect is heard over the music
// (loudness of its loudest 100 ms, K-weighted, as OpenAL plays a mono effect
// at the centre; tools/mixcheck measures them): explosions loudest, about
// 9 dB (a foe's) and 11 dB (the ship's) over the music; power-ups 7 dB; the
// level transition 6 dB; shots 4 to 5 dB, there but not tiring. Short sounds
// have sharp peaks for their loudness, so these peaks sit higher than the
// loudness alone suggests. A foe's explosion is the one effect that stacks
// exactly: foes killed on one tick start it on its three sources at once, so
// it is dense (saturated hard) and its peak low enough for three of them and
// the music to stay under full scale.
constexpr double PEAK_EXPLOSION_FOE = 0.38;
constexpr double PEAK_EXPLOSION_SHIP = 0.6;
constexpr double PEAK_SHOT = 0.55;
constexpr double PEAK_POWER_SHOT = 0.65;
constexpr double PEAK_FURTHER_SHOT = 0.33;
constexpr double PEAK_TRANSITION = 0.51;
constexpr double PEAK_POWERUP = 0.5;
constexpr double PEAK_EXTRA_SHIP = 0.56;
constexpr double PEAK_MENU = 0.7;

double seconds(int i) {
    return static_cast<double>(i) / DSP_RATE;
}

void finish(std::vector<double> &out, double peak) {
    dsp_normalize(out, peak);
    dsp_fade_edges(out, dsp_samples(0.0005), dsp_samples(0.01));
}

// A foe bursting: a noise blast whose brightness falls away, a pitch-dropping
// thump underneath and a few crackles in the first moments, driven into a
// soft clip for density.
std::vector<double> explosion_foe() {
    std::vector<double> out(dsp_samples(0.9));
    dsp_rng rng(0x51ed1);
    dsp_svf blast, crackle_filter;
    dsp_osc thump;
    double crackle = 0.0;
    for (std::size_t i = 0; i < out.size(); i++) {
        const double t = seconds(static_cast<int>(i));
        blast.run(rng.noise(), dsp_glide(t, 7000.0, 250.0, 0.18), 0.9);
        const double noise = blast.low * dsp_decay(t, 0.2) * (t < 0.003 ? t / 0.003 : 1.0);
        const double body = thump.sine(dsp_glide(t, 130.0, 42.0, 0.07)) * dsp_decay(t, 0.16);
        if (t < 0.35 && rng.uniform() < 0.0025)
            crackle = rng.noise();
        crackle *= 0.992;
        crackle_filter.run(crackle, 3000.0, 1.5);
        out[i] = 0.9 * noise + 0.7 * body + 0.5 * crackle_filter.band * dsp_decay(t, 0.15);
        out[i] = dsp_tanh(2.4 * out[i]);
    }
    finish(out, PEAK_EXPLOSION_FOE);
    return out;
}

// The ship destroyed: a sharp crack, a deep falling boom, a second blast a
// moment later and a long rumble.
std::vector<double> explosion_ship() {
    std::vector<double> out(dsp_samples(2.0));
    dsp_rng rng(0xb0057);
    dsp_svf crack, blast, second_blast, rumble;
    dsp_osc sub;
    const double second_at = 0.14;
    for (std::size_t i = 0; i < out.size(); i++) {
        const double t = seconds(static_cast<int>(i));
        crack.run(rng.noise(), 6000.0, 0.7);
        const double crack_part = crack.high * dsp_decay(t, 0.018);
        blast.run(rng.noise(), dsp_glide(t, 5000.0, 300.0, 0.25), 1.1);
        const double blast_part = blast.low * dsp_decay(t, 0.35);
        const double t2 = t - second_at;
        second_blast.run(rng.noise(), dsp_glide(t2 > 0 ? t2 : 0, 3500.0, 200.0, 0.3), 1.2);
        const double second_part = t2 > 0 ? second_blast.low * dsp_decay(t2, 0.4) : 0.0;
        rumble.run(rng.noise(), 140.0, 1.6);
        const double rumble_part = rumble.low * 2.2 * dsp_decay(t, 0.7) * (t < 0.1 ? t / 0.1 : 1.0);
        const double sub_part = sub.sine(dsp_glide(t, 85.0, 26.0, 0.3)) * dsp_decay(t, 0.45);
        out[i] =
            0.6 * crack_part + 0.8 * blast_part + 0.7 * second_part + rumble_part + 0.9 * sub_part;
        out[i] = dsp_tanh(1.3 * out[i]);
    }
    finish(out, PEAK_EXPLOSION_SHIP);
    return out;
}

// The standard shot: a soft square blip falling an octave and a half.
std::vector<double> shot_standard() {
    std::vector<double> out(dsp_samples(0.085));
    dsp_rng rng(0x5407);
    dsp_osc tone;
    dsp_svf shape;
    for (std::size_t i = 0; i < out.size(); i++) {
        const double t = seconds(static_cast<int>(i));
        const double hz = dsp_glide(t, 1250.0, 380.0, 0.028);
        const double raw = tone.pulse(hz, 0.35) + 0.15 * rng.noise() * dsp_decay(t, 0.004);
        shape.run(raw, dsp_glide(t, 5000.0, 1200.0, 0.03), 0.9);
        out[i] = shape.low * dsp_decay(t, 0.024) * (t < 0.001 ? t / 0.001 : 1.0);
    }
    finish(out, PEAK_SHOT);
    return out;
}

// The power shot: lower, with a bass punch and a grittier attack.
std::vector<double> shot_power() {
    std::vector<double> out(dsp_samples(0.14));
    dsp_rng rng(0x90a3e);
    dsp_osc tone, punch;
    dsp_svf shape, grit;
    for (std::size_t i = 0; i < out.size(); i++) {
        const double t = seconds(static_cast<int>(i));
        const double hz = dsp_glide(t, 760.0, 150.0, 0.035);
        shape.run(tone.saw(hz), dsp_glide(t, 4000.0, 700.0, 0.04), 1.6);
        grit.run(rng.noise(), 2200.0, 1.0);
        const double body = dsp_tanh(2.2 * shape.low) * dsp_decay(t, 0.045);
        const double low = punch.sine(dsp_glide(t, 190.0, 55.0, 0.03)) * dsp_decay(t, 0.05);
        out[i] = 0.8 * body + 0.9 * low + 0.5 * grit.band * dsp_decay(t, 0.012);
        out[i] *= t < 0.0015 ? t / 0.0015 : 1.0;
    }
    finish(out, PEAK_POWER_SHOT);
    return out;
}

// Homing missiles and laser beams leaving the ship: a bright FM zap.
std::vector<double> shot_further() {
    std::vector<double> out(dsp_samples(0.17));
    dsp_osc carrier, modulator;
    dsp_svf shape;
    for (std::size_t i = 0; i < out.size(); i++) {
        const double t = seconds(static_cast<int>(i));
        const double hz = dsp_glide(t, 2100.0, 520.0, 0.05);
        const double index = 2.5 * dsp_decay(t, 0.04);
        const double mod = modulator.sine(hz * 1.5) * index;
        carrier.phase += mod * hz / DSP_RATE * 0.5;
        const double raw = carrier.sine(hz);
        shape.run(raw, 6000.0, 0.7);
        out[i] = shape.low * dsp_decay(t, 0.05) * (t < 0.002 ? t / 0.002 : 1.0);
    }
    finish(out, PEAK_FURTHER_SHOT);
    return out;
}

// Between waves: a rising filtered chord with a whoosh of noise that opens
// up and falls away.
std::vector<double> level_transition() {
    std::vector<double> out(dsp_samples(1.7));
    dsp_rng rng(0x1e7e1);
    constexpr int VOICES = 6;
    const double notes[VOICES] = {57.0, 57.08, 64.0, 63.93, 71.0, 76.05}; // A3 E4 B4 E5, detuned
    dsp_osc voices[VOICES];
    dsp_svf chord_filter, whoosh;
    for (std::size_t i = 0; i < out.size(); i++) {
        const double t = seconds(static_cast<int>(i));
        const double rise = t < 1.0 ? t : 1.0;
        const double bend = 12.0 * rise * rise; // up an octave
        double chord = 0.0;
        for (int v = 0; v < VOICES; v++)
            chord += voices[v].saw(dsp_note_hz(notes[v] - 12.0 + bend));
        chord_filter.run(chord / VOICES, 300.0 + 5200.0 * rise * rise, 2.2);
        whoosh.run(rng.noise(), 200.0 + 6000.0 * rise * rise, 3.0);
        double level = t < 0.5 ? t / 0.5 : 1.0;
        if (t > 1.0)
            level = dsp_decay(t - 1.0, 0.18);
        out[i] = (chord_filter.low + 0.45 * whoosh.band) * level;
    }
    finish(out, PEAK_TRANSITION);
    return out;
}

// One bell strike: a fundamental with two inharmonic partials that die sooner.
double bell(dsp_osc partials[3], double hz, double t, double tau) {
    return partials[0].sine(hz) * dsp_decay(t, tau) +
           0.35 * partials[1].sine(hz * 2.76) * dsp_decay(t, tau * 0.45) +
           0.15 * partials[2].sine(hz * 5.4) * dsp_decay(t, tau * 0.2);
}

struct chime_note {
    double at; // seconds
    double note;
    double level;
};

std::vector<double> chime(const chime_note *notes, int count, double length, double tau,
                          double detune) {
    std::vector<double> out(dsp_samples(length));
    for (int n = 0; n < count; n++) {
        dsp_osc first[3], second[3];
        const int start = dsp_samples(notes[n].at);
        const double hz = dsp_note_hz(notes[n].note);
        for (std::size_t i = start; i < out.size(); i++) {
            const double t = seconds(static_cast<int>(i) - start);
            const double attack = t < 0.002 ? t / 0.002 : 1.0;
            double value = bell(first, hz, t, tau);
            if (detune != 0.0)
                value = 0.5 * (value + bell(second, dsp_note_hz(notes[n].note + detune), t, tau));
            out[i] += notes[n].level * attack * value;
        }
    }
    return out;
}

// A power-up collected: four bells climbing a C major arpeggio.
std::vector<double> powerup() {
    const chime_note notes[] = {
        {0.0, 84.0, 0.8}, {0.055, 88.0, 0.85}, {0.11, 91.0, 0.9}, {0.165, 96.0, 1.0}};
    std::vector<double> out = chime(notes, 4, 0.9, 0.22, 0.0);
    finish(out, PEAK_POWERUP);
    return out;
}

// The extra ship: a longer, chorused major-ninth run over a warm chord.
std::vector<double> extra_ship() {
    const chime_note notes[] = {{0.0, 79.0, 0.7},   {0.05, 84.0, 0.75}, {0.1, 88.0, 0.8},
                                {0.15, 91.0, 0.85}, {0.2, 95.0, 0.9},   {0.25, 98.0, 0.9},
                                {0.32, 103.0, 0.8}};
    std::vector<double> out = chime(notes, 7, 1.5, 0.35, 0.07);
    const double pad_notes[] = {60.0, 64.0, 67.0, 71.0};
    dsp_osc pad[4];
    dsp_one_pole warm;
    for (std::size_t i = 0; i < out.size(); i++) {
        const double t = seconds(static_cast<int>(i));
        double chord = 0.0;
        for (int v = 0; v < 4; v++)
            chord += pad[v].saw(dsp_note_hz(pad_notes[v]));
        const double level = (t < 0.15 ? t / 0.15 : 1.0) * dsp_decay(t, 0.5);
        out[i] += 0.18 * warm.lowpass(chord, 1400.0) * level;
    }
    finish(out, PEAK_EXTRA_SHIP);
    return out;
}

// A soft click: a few milliseconds of a damped tone and a breath of noise.
std::vector<double> menu_selection() {
    std::vector<double> out(dsp_samples(0.04));
    dsp_rng rng(0xc11c);
    dsp_osc tone;
    dsp_svf air;
    for (std::size_t i = 0; i < out.size(); i++) {
        const double t = seconds(static_cast<int>(i));
        air.run(rng.noise(), 3000.0, 1.2);
        out[i] = tone.sine(1700.0) * dsp_decay(t, 0.006) + 0.4 * air.band * dsp_decay(t, 0.002);
    }
    finish(out, PEAK_MENU);
    return out;
}

} // namespace

std::vector<effect_sound> effects_make_all() {
    return {
        {"explosion-1.wav", explosion_foe()},
        {"explosion-2.wav", explosion_ship()},
        {"shot-1.wav", shot_standard()},
        {"shot-2.wav", shot_power()},
        {"shot-3.wav", shot_further()},
        {"level-transition.wav", level_transition()},
        {"powerup-1.wav", powerup()},
        {"powerup-2.wav", extra_ship()},
        {"menu-selection.wav", menu_selection()},
    };
}
