// The music. Six eight-bar sections over two chord cycles (Am F C G and
// Dm F Am E): an intro of kick, bass and pad; the main theme; a second theme
// over the darker cycle; a breakdown without kick that builds with a snare
// roll and a riser; the theme again with a harmony and brighter drums; and a
// calmer closing melody whose E major chord leads back to the intro's A minor.
// Every note is written into circular buffers, and the echo and the kick's
// ducking run twice round the circle, so the end flows into the start.
#include "music.h"

#include "dsp.h"

#include <cstddef>
#include <cstdint>

namespace {

// Renders the whole looping piece from tables of chords and notes. plan_bar decides what each bar
// plays, and the render functions read it to add synthesised sounds to four stereo buses, each as
// long as the piece and wrapping at its end. The arpeggio and the lead also fill a shared mono
// send, so both must be rendered before add_echo reads it. music_make then ducks bass and pad
// under the kick, sums the buses and saturates the result. Noise seeds are computed from fixed
// numbers, not from a clock.
constexpr int STEP = 5250; // samples per sixteenth note: 126 beats per minute
constexpr int STEPS_PER_BAR = 16;
constexpr int BARS = 48;
constexpr int BAR = STEP * STEPS_PER_BAR;
// 84000 samples a bar times 48 bars is 4032000 samples, about 91 seconds at 44100 Hz.
constexpr int LENGTH = BAR * BARS;

// Notes are MIDI numbers, 69 being the A at 440 Hz. The pad and arp voicings are chosen separately
// from the bass root.
struct chord {
    int bass_root;
    int pad[3];
    int arp[3];
};

constexpr chord AM = {33, {57, 60, 64}, {69, 72, 76}};
// The pad voicings are inversions that keep the voices close: from AM to F only the top one moves,
// 64 to 65.
constexpr chord F = {29, {57, 60, 65}, {65, 69, 72}};
constexpr chord C = {36, {55, 60, 64}, {67, 72, 76}};
constexpr chord G = {31, {55, 59, 62}, {67, 71, 74}};
constexpr chord DM = {38, {57, 62, 65}, {69, 74, 77}};
constexpr chord E = {28, {56, 59, 64}, {68, 71, 76}};

// Each chord lasts two bars: a cycle is eight.
constexpr chord CYCLE_A[4] = {AM, F, C, G};
constexpr chord CYCLE_B[4] = {DM, F, AM, E};

// A phrase has 128 steps. {16, 6, 81} starts with the second bar and lasts 6 * 5250 = 31500
// samples, up to step 22, where the next note begins.
struct note_event {
    int step; // sixteenths from the start of the eight-bar phrase
    int length;
    int note;
};

// The notes follow each other without gaps and fill all 128 steps. Three sections share this
// table, so a change here is heard in the main theme, the breakdown and the harmonised return.
constexpr note_event THEME_A[] = {
    {0, 3, 69},   {3, 3, 72},   {6, 2, 76},   {8, 2, 74},   {10, 2, 72},  {12, 4, 76},
    {16, 6, 81},  {22, 2, 79},  {24, 4, 76},  {28, 2, 74},  {30, 2, 72},  {32, 3, 72},
    {35, 3, 77},  {38, 2, 81},  {40, 2, 79},  {42, 2, 77},  {44, 4, 76},  {48, 6, 77},
    {54, 2, 76},  {56, 4, 72},  {60, 4, 69},  {64, 3, 67},  {67, 3, 72},  {70, 2, 76},
    {72, 2, 79},  {74, 2, 76},  {76, 4, 84},  {80, 4, 83},  {84, 4, 79},  {88, 4, 76},
    {92, 4, 79},  {96, 3, 74},  {99, 3, 79},  {102, 2, 83}, {104, 2, 81}, {106, 2, 79},
    {108, 4, 74}, {112, 4, 74}, {116, 8, 76}, {124, 2, 79}, {126, 2, 76},
};

// Steps 96 to 127 lie over the E chord, which is why 68 (G sharp) appears there.
constexpr note_event THEME_B[] = {
    {0, 2, 65},   {2, 2, 69},   {4, 4, 74},   {8, 2, 72},   {10, 2, 69},  {12, 2, 65},
    {14, 2, 69},  {16, 3, 74},  {19, 3, 76},  {22, 4, 77},  {26, 2, 76},  {28, 2, 74},
    {30, 2, 72},  {32, 6, 72},  {38, 2, 69},  {40, 4, 65},  {44, 2, 69},  {46, 2, 72},
    {48, 6, 77},  {54, 2, 76},  {56, 4, 72},  {60, 4, 69},  {64, 3, 76},  {67, 3, 72},
    {70, 2, 69},  {72, 2, 64},  {74, 2, 69},  {76, 2, 72},  {78, 2, 76},  {80, 6, 81},
    {86, 2, 79},  {88, 4, 76},  {92, 4, 72},  {96, 3, 71},  {99, 3, 68},  {102, 2, 64},
    {104, 2, 68}, {106, 2, 71}, {108, 4, 76}, {112, 4, 74}, {116, 4, 71}, {120, 4, 68},
    {124, 4, 71},
};

// The last note ends at step 112, so the eighth bar has no new lead note, only release and echo
// before the intro returns.
constexpr note_event THEME_C[] = {
    {0, 8, 81},   {8, 4, 77},   {12, 4, 74},  {16, 8, 76}, {24, 4, 77},
    {28, 4, 76},  {32, 12, 72}, {44, 4, 69},  {48, 8, 72}, {56, 8, 77},
    {64, 12, 76}, {76, 4, 72},  {80, 16, 69}, {96, 8, 71}, {104, 8, 68},
};

enum lead_kind { LEAD_NONE, LEAD_MAIN, LEAD_SECOND, LEAD_SOFT, LEAD_HARMONY, LEAD_CLOSING };

// What plays in one bar.
struct bar_plan {
    bool cycle_b;
    bool kick;
    bool clap;
    // Any value above 1 adds the sixteenths, while the off-beat hats need only a value above 0.
    int hats;      // 0 none, 1 off-beat eighths, 2 with sixteenths between
    bool open_hat; // open hats on the off-beats
    double bass;   // 0 silent, up to 1 with the filter fully open
    // A relative gain that may exceed 1, as in the breakdown (1.3). It is read on even bars only,
    // since one pad note spans two bars.
    double pad;
    double arp;
    // Read only on the first bar of a section; a change of lead inside a section would have no
    // effect.
    lead_kind lead;
    bool crash;
    bool roll; // snare roll and riser into the next section
};

// Depends on nothing but the bar number, so each renderer can ask again instead of sharing a plan.
// Bar 30, for example, is section 3, bar 6 within it, where the roll starts. The initialisers are
// positional and must follow the field order of bar_plan.
bar_plan plan_bar(int bar) {
    bar_plan p{};
    const int section = bar / 8;
    const int in_section = bar % 8;
    switch (section) {
    case 0: // intro: the filter on the bass opens bar by bar
        // The bass opening rises by 0.08 a bar, from 0.35 to 0.91 in the eighth, just short of the
        // theme's 1.0.
        p = {false,     true,
             false,     in_section < 4 ? 1 : 2,
             false,     0.35 + 0.08 * in_section,
             1.0,       in_section < 4 ? 0.0 : 0.5,
             LEAD_NONE, false,
             false};
        break;
    case 1:
        p = {false, true, true, 2, false, 1.0, 0.5, 0.0, LEAD_MAIN, in_section == 0, false};
        break;
    case 2:
        p = {true, true, true, 2, true, 1.0, 0.6, 0.55, LEAD_SECOND, in_section == 0, false};
        break;
    case 3: // breakdown
        // With no kick here, kick_ducking lets bass and pad recover to full level. Hats and a
        // nearly closed bass return halfway, and the roll takes the last two bars.
        p = {false,
             false,
             false,
             in_section >= 4 ? 1 : 0,
             false,
             in_section >= 4 ? 0.3 : 0.0,
             1.3,
             0.8,
             LEAD_SOFT,
             false,
             in_section >= 6};
        break;
    case 4:
        p = {false, true, true, 2, true, 1.0, 0.6, 0.4, LEAD_HARMONY, in_section == 0, false};
        break;
    default: // closing: thins out towards the intro
        // The last two bars drop the clap, and the second half has only closed off-beat hats.
        p = {true, true, in_section < 6, in_section < 4 ? 2 : 1, in_section < 4, 0.8,
             0.8,  0.5,  LEAD_CLOSING,   in_section == 0,        false};
        break;
    }
    return p;
}

// Two bars share a chord: bar 21 is in a cycle B section, and (21 % 8) / 2 = 2 picks AM. The
// reference stays valid because the cycles have static storage.
const chord &chord_at(int bar) {
    const bar_plan p = plan_bar(bar);
    return (p.cycle_b ? CYCLE_B : CYCLE_A)[(bar % 8) / 2];
}

struct stereo_bus {
    std::vector<double> left, right;
    stereo_bus() : left(LENGTH, 0.0), right(LENGTH, 0.0) {}
    // Adds a mono sound at start, wrapping past the end of the piece.
    void add(long start, const std::vector<double> &sound, double gain, double pan) {
        // Panning only turns down the far side: pan 0.3 gives 0.7 on the left and 1.0 on the
        // right, and the centre is full on both. pan must lie within -1 to 1.
        const double gl = gain * (pan > 0.0 ? 1.0 - pan : 1.0);
        const double gr = gain * (pan < 0.0 ? 1.0 + pan : 1.0);
        for (std::size_t i = 0; i < sound.size(); i++) {
            // The remainder carries a tail past the last bar back into the first, which makes the
            // loop seamless. start must not be negative, since the remainder would be too.
            const long at = (start + static_cast<long>(i)) % LENGTH;
            left[at] += sound[i] * gl;
            right[at] += sound[i] * gr;
        }
    }
};

double seconds(std::size_t i) {
    return static_cast<double>(i) / DSP_RATE;
}

// The large factor keeps the kinds apart: indices stay far below 1000003, so no two pairs of kind
// and index share a seed. Each noise sound has a kind of its own.
uint64_t hit_seed(int kind, int index) {
    return 0x6b656c76ull + static_cast<uint64_t>(kind) * 1000003ull + static_cast<uint64_t>(index);
}

std::vector<double> kick_sound() {
    std::vector<double> out(dsp_samples(0.38));
    dsp_rng rng(hit_seed(1, 0));
    dsp_osc body;
    for (std::size_t i = 0; i < out.size(); i++) {
        const double t = seconds(i);
        const double tone = body.sine(dsp_glide(t, 155.0, 47.0, 0.032));
        // The level holds at full for 20 ms before it decays, which gives the kick its punch. The
        // short noise click is added outside the saturation.
        const double level = t < 0.02 ? 1.0 : dsp_decay(t - 0.02, 0.2);
        out[i] = dsp_tanh(1.6 * tone * level) + 0.25 * rng.noise() * dsp_decay(t, 0.0015);
    }
    dsp_fade_edges(out, 20, dsp_samples(0.02));
    return out;
}

// The index seeds the noise, so repeated claps are not identical copies.
std::vector<double> clap_sound(int index) {
    std::vector<double> out(dsp_samples(0.35));
    dsp_rng rng(hit_seed(2, index));
    dsp_svf band;
    dsp_osc body;
    for (std::size_t i = 0; i < out.size(); i++) {
        const double t = seconds(i);
        band.run(rng.noise(), 1500.0, 1.1);
        double level = dsp_decay(t - 0.024, 0.11);
        for (double burst : {0.0, 0.009, 0.018})
            if (t >= burst && t < 0.024)
                level = dsp_decay(t - burst, 0.004) > level ? dsp_decay(t - burst, 0.004) : level;
        out[i] = 1.6 * band.band * level + 0.3 * body.sine(190.0) * dsp_decay(t, 0.035);
    }
    dsp_fade_edges(out, 10, dsp_samples(0.02));
    return out;
}

std::vector<double> snare_sound(int index) {
    std::vector<double> out(dsp_samples(0.16));
    dsp_rng rng(hit_seed(3, index));
    dsp_svf band;
    dsp_osc body;
    for (std::size_t i = 0; i < out.size(); i++) {
        const double t = seconds(i);
        band.run(rng.noise(), 2600.0, 0.8);
        // The 205 Hz body dies twice as fast as the noise, leaving the noise as the tail.
        out[i] = 1.3 * band.band * dsp_decay(t, 0.06) + 0.4 * body.sine(205.0) * dsp_decay(t, 0.03);
    }
    dsp_fade_edges(out, 10, dsp_samples(0.02));
    return out;
}

// tau sets the decay and the length together: 0.11 gives an open hat of 0.66 s, 0.014 a tick of
// 0.084 s.
std::vector<double> hat_sound(int index, double tau, double cutoff) {
    std::vector<double> out(dsp_samples(tau * 6.0));
    dsp_rng rng(hit_seed(4, index));
    dsp_svf high;
    for (std::size_t i = 0; i < out.size(); i++) {
        high.run(rng.noise(), cutoff, 0.7);
        out[i] = high.high * dsp_decay(seconds(i), tau);
    }
    dsp_fade_edges(out, 10, dsp_samples(0.005));
    return out;
}

std::vector<double> crash_sound(int index) {
    std::vector<double> out(dsp_samples(2.6));
    dsp_rng rng(hit_seed(5, index));
    dsp_svf high, shimmer;
    for (std::size_t i = 0; i < out.size(); i++) {
        // One noise value feeds both filters, so the high-pass and the band around 9 kHz colour
        // the same hiss.
        const double noise = rng.noise();
        high.run(noise, 4500.0, 0.7);
        shimmer.run(noise, 9000.0, 2.0);
        out[i] = (high.high + 0.6 * shimmer.band) * dsp_decay(seconds(i), 0.75);
    }
    dsp_fade_edges(out, 10, dsp_samples(0.3));
    return out;
}

// A noise sweep over two bars that opens from a rumble to a hiss.
std::vector<double> riser_sound() {
    // The length must match the two bars of the roll, so that the sweep peaks just as the next
    // section begins.
    std::vector<double> out(2 * BAR);
    dsp_rng rng(hit_seed(6, 0));
    dsp_svf band;
    for (std::size_t i = 0; i < out.size(); i++) {
        // x runs from 0 to just under 1 and is squared to hold the rise back: halfway, the cutoff
        // is 300 + 7700 * 0.25 = 2225 Hz and the gain 0.25.
        const double x = static_cast<double>(i) / static_cast<double>(out.size());
        band.run(rng.noise(), 300.0 + 7700.0 * x * x, 2.5);
        out[i] = band.band * x * x;
    }
    dsp_fade_edges(out, 10, dsp_samples(0.01));
    return out;
}

std::vector<double> bass_note(int note, double open, int length) {
    // The extra 12 ms hold the release that starts at the gate.
    std::vector<double> out(length + dsp_samples(0.012));
    dsp_osc saw, sub;
    dsp_svf filter;
    const double hz = dsp_note_hz(note);
    const double gate = static_cast<double>(length) / DSP_RATE;
    for (std::size_t i = 0; i < out.size(); i++) {
        const double t = seconds(i);
        const double raw = 0.7 * saw.saw(hz) + 0.6 * sub.sine(hz);
        // The cutoff drops quickly to 160 + 200 * open, which is 360 Hz when fully open and 230 Hz
        // at 0.35, so open controls both the pluck and the sustained tone.
        filter.run(raw, 160.0 + 1500.0 * open * dsp_decay(t, 0.06) + 200.0 * open, 1.8);
        double level = t < 0.002 ? t / 0.002 : 1.0;
        if (t > gate)
            level *= dsp_decay(t - gate, 0.003);
        out[i] = filter.low * level;
    }
    dsp_fade_edges(out, 0, 40);
    return out;
}

// One pad tone: three detuned saws, warm low-pass, slow swell and release.
void pad_note(stereo_bus &bus, long start, int note, int length, double gain, double brightness) {
    // Detuning is in semitones. The flat and sharp voices sit on opposite sides, so their slow
    // beating is heard as width.
    const double detune[3] = {-0.11, 0.0, 0.11};
    const double pan[3] = {-0.7, 0.0, 0.7};
    const double release = 0.7;
    const double gate = static_cast<double>(length) / DSP_RATE;
    for (int v = 0; v < 3; v++) {
        // The tail lasts four release times, 2.8 s, and so overlaps the next chord; after the last
        // bar, bus.add wraps it into the intro.
        std::vector<double> out(length + dsp_samples(release * 4.0));
        dsp_osc osc;
        // Different starting phases keep the three saws from beginning in step.
        osc.phase = 0.31 * v;
        dsp_one_pole first, second;
        const double hz = dsp_note_hz(note + detune[v]);
        for (std::size_t i = 0; i < out.size(); i++) {
            const double t = seconds(i);
            const double cutoff = 900.0 + 900.0 * brightness;
            double level = t < 0.45 ? t / 0.45 : 1.0;
            if (t > gate)
                level *= dsp_decay(t - gate, release);
            // Two one-pole filters in series fall off more steeply than one. Each voice owns its
            // pair, because the filters keep state between samples.
            out[i] = second.lowpass(first.lowpass(osc.saw(hz), cutoff), cutoff) * level;
        }
        dsp_fade_edges(out, 0, dsp_samples(0.05));
        bus.add(start, out, gain, pan[v]);
    }
}

std::vector<double> arp_note(int note) {
    // 0.28 s is 12348 samples, more than two steps, so neighbouring notes overlap.
    std::vector<double> out(dsp_samples(0.28));
    dsp_osc osc;
    dsp_svf filter;
    const double hz = dsp_note_hz(note);
    for (std::size_t i = 0; i < out.size(); i++) {
        const double t = seconds(i);
        filter.run(osc.pulse(hz, 0.3), 700.0 + 2600.0 * dsp_decay(t, 0.06), 1.4);
        out[i] = filter.low * dsp_decay(t, 0.085) * (t < 0.002 ? t / 0.002 : 1.0);
    }
    dsp_fade_edges(out, 0, dsp_samples(0.01));
    return out;
}

struct lead_voice {
    double brightness; // added to the filter's cutoff, in hertz
    double attack;     // seconds
    double release;    // seconds
    bool soft;         // a rounder sine voice for the breakdown
};

// length is the held time in samples; the release rings beyond it for five release times. The
// pitch is recalculated for every sample because of the vibrato.
std::vector<double> lead_note(int note, int length, const lead_voice &voice) {
    std::vector<double> out(length + dsp_samples(voice.release * 5.0));
    dsp_osc a, b, c;
    b.phase = 0.5;
    dsp_svf filter;
    const double gate = static_cast<double>(length) / DSP_RATE;
    for (std::size_t i = 0; i < out.size(); i++) {
        const double t = seconds(i);
        // Vibrato creeps in once the note has sounded for a moment.
        const double depth = t < 0.15 ? 0.0 : (t < 0.45 ? (t - 0.15) / 0.3 : 1.0) * 0.16;
        // The depth is in semitones and reaches 0.16 at 0.45 s; at 0.3 s it is 0.08. A note of two
        // sixteenths is released at about 0.24 s, so it hardly wavers.
        const double bend = depth * dsp_sin(t * 5.5);
        double raw;
        if (voice.soft) {
            const double hz = dsp_note_hz(note + bend);
            raw = a.sine(hz) + 0.22 * b.sine(hz * 2.0) + 0.08 * c.sine(hz * 3.0);
        } else {
            // Two saws 0.08 of a semitone either side of the note, with a square an octave below
            // for body.
            raw = 0.5 * a.saw(dsp_note_hz(note + bend + 0.08)) +
                  0.5 * b.saw(dsp_note_hz(note + bend - 0.08)) +
                  0.35 * c.pulse(dsp_note_hz(note + bend - 12.0), 0.5);
        }
        // The floor is 1500 Hz plus brightness, so the closing voice with -400 settles at 1100 Hz.
        // The decaying 3000 Hz on top brightens the attack.
        filter.run(raw, 1500.0 + voice.brightness + 3000.0 * dsp_decay(t, 0.12), 1.3);
        double level = t < voice.attack ? t / voice.attack : 1.0;
        if (t > gate)
            level *= dsp_decay(t - gate, voice.release);
        out[i] = filter.low * level;
    }
    dsp_fade_edges(out, 0, dsp_samples(0.03));
    return out;
}

// A diatonic third below in A natural minor, for the harmony line.
int third_below(int note) {
    const int scale[7] = {0, 2, 3, 5, 7, 8, 10}; // from A
    // The second remainder keeps the result within 0 to 11 for notes below 69: 67 gives -2, then
    // 10.
    const int from_a = ((note - 69) % 12 + 12) % 12;
    for (int d = 0; d < 7; d++) {
        if (scale[d] == from_a) {
            // Five scale steps up, modulo seven, is the same degree as two steps down.
            const int lower = scale[(d + 5) % 7];
            int interval = from_a - lower;
            // A lower degree that wrapped past A gives a result of zero or less, and 12 corrects
            // it. For 69, from_a is 0 and lower is 8, so -8 becomes 4 and the answer is 65. For 72
            // it is 3 - 0, giving 69.
            if (interval <= 0)
                interval += 12;
            return note - interval;
        }
    }
    // Notes outside the scale take a plain minor third: 68 gives 65.
    return note - 3;
}

// Runs a send through a ping-pong echo three sixteenths long, twice round the
// circle, and adds the second round's echoes to the bus.
void add_echo(stereo_bus &bus, const std::vector<double> &send, double feedback, double wet) {
    const int delay = 3 * STEP;
    std::vector<double> line_left(delay, 0.0), line_right(delay, 0.0);
    dsp_one_pole tone_left, tone_right;
    int index = 0;
    // The first pass only fills the delay lines with the echoes of the ending. Lines, index and
    // filters carry over into the second, so the opening bars hear them; resetting in between
    // would break the loop.
    for (int pass = 0; pass < 2; pass++) {
        for (int i = 0; i < LENGTH; i++) {
            // Both outputs are read before the slots are overwritten, since they hold what was
            // stored 15750 samples earlier.
            const double out_left = line_left[index];
            const double out_right = line_right[index];
            // The send enters on the left only and the feedback crosses over: the first echo is
            // left, the next right at 0.42 of the level, then left again. The low-pass darkens
            // each repeat.
            line_left[index] = send[i] + feedback * tone_right.lowpass(out_right, 3500.0);
            line_right[index] = feedback * tone_left.lowpass(out_left, 3500.0);
            index = index + 1 == delay ? 0 : index + 1;
            if (pass == 1) {
                // Only the echoes are added, as the dry notes are already on the bus.
                bus.left[i] += wet * out_left;
                bus.right[i] += wet * out_right;
            }
        }
    }
}

// The kick pumps the bass and the pad: how far they duck at every sample.
std::vector<double> kick_ducking() {
    // These positions must match the kicks in render_drums, every fourth step of a bar with a
    // kick; otherwise the ducking would drift from the drum.
    std::vector<bool> kick_at(LENGTH, false);
    for (int bar = 0; bar < BARS; bar++)
        if (plan_bar(bar).kick)
            for (int beat = 0; beat < 4; beat++)
                kick_at[bar * BAR + beat * 4 * STEP] = true;
    // The envelope's factor per sample, for a time constant of 0.11 s.
    const double fall = dsp_exp(-1.0 / (0.11 * DSP_RATE));
    std::vector<double> duck(LENGTH, 1.0);
    double envelope = 0.0;
    for (int pass = 0; pass < 2; pass++) {
        for (int i = 0; i < LENGTH; i++) {
            if (kick_at[i])
                envelope = 1.0;
            else
                envelope *= fall;
            // On the kick the gain is 0.45; 0.11 s later the envelope is about 0.37 and the gain
            // 0.8. It has almost recovered by the next beat, at 0.48 s.
            if (pass == 1)
                duck[i] = 1.0 - 0.55 * envelope;
        }
    }
    return duck;
}

void render_drums(stereo_bus &drums) {
    // Kick and riser are rendered once and reused, while the other drums are made afresh for each
    // hit with a seed of their own.
    const std::vector<double> kick = kick_sound();
    const std::vector<double> riser = riser_sound();
    int hits = 0;
    for (int bar = 0; bar < BARS; bar++) {
        const bar_plan p = plan_bar(bar);
        const long bar_start = static_cast<long>(bar) * BAR;
        if (p.crash)
            drums.add(bar_start, crash_sound(bar), 0.16, -0.2);
        // The even-bar test starts the riser once, on the first bar of the roll; it already covers
        // both.
        if (p.roll && bar % 2 == 0)
            drums.add(bar_start, riser, 0.35, 0.0);
        for (int s = 0; s < STEPS_PER_BAR; s++) {
            const long at = bar_start + static_cast<long>(s) * STEP;
            // Counts steps, whether or not anything sounds, so a change to one pattern leaves the
            // noise of the other drums as it was.
            hits++;
            if (p.kick && s % 4 == 0)
                drums.add(at, kick, 0.95, 0.0);
            if (p.clap && (s == 4 || s == 12))
                drums.add(at, clap_sound(hits), 0.42, 0.05);
            if (p.roll) {
                // Eighths in the first bar of the roll, sixteenths in the second, growing louder.
                const bool first = bar % 2 == 0;
                if (!first || s % 2 == 0) {
                    // Runs from 1/32 on the first step to 32/32 on the last, taking the gain from
                    // about 0.11 to 0.5.
                    const double rise = (static_cast<double>((bar % 2) * 16 + s) + 1.0) / 32.0;
                    drums.add(at, snare_sound(hits), 0.1 + 0.4 * rise, 0.0);
                }
            }
            if (p.hats > 0 && s % 4 == 2) {
                if (p.open_hat)
                    drums.add(at, hat_sound(hits, 0.11, 7000.0), 0.16, -0.3);
                else
                    drums.add(at, hat_sound(hits, 0.03, 8000.0), 0.26, 0.3);
            }
            // The odd steps fill in between; the one just before a beat is a little louder and
            // leads into it.
            if (p.hats > 1 && s % 2 == 1)
                drums.add(at, hat_sound(hits, 0.014, 9000.0), s % 4 == 3 ? 0.1 : 0.07, 0.35);
        }
    }
}

void render_bass(stereo_bus &bass) {
    for (int bar = 0; bar < BARS; bar++) {
        const bar_plan p = plan_bar(bar);
        if (p.bass <= 0.0)
            continue;
        const chord &c = chord_at(bar);
        for (int s = 0; s < STEPS_PER_BAR; s++) {
            if (s % 4 == 0)
                continue; // the kick has the down-beats
            // Each beat is a rest, the root, its octave and the root again: for AM that is 33, 45,
            // 33.
            const int note = c.bass_root + (s % 4 == 2 ? 12 : 0);
            const long at = static_cast<long>(bar) * BAR + static_cast<long>(s) * STEP;
            // Four fifths of a step is 4200 samples. Even with the 12 ms tail the note ends before
            // the next step, so bass notes do not overlap.
            bass.add(at, bass_note(note, p.bass, STEP * 4 / 5), 0.5, 0.0);
        }
    }
}

void render_pad(stereo_bus &pad) {
    // Moves by two bars because each chord lasts two; one held note then covers the pair.
    for (int bar = 0; bar < BARS; bar += 2) {
        const bar_plan p = plan_bar(bar);
        if (p.pad <= 0.0)
            continue;
        const chord &c = chord_at(bar);
        const double brightness = p.lead == LEAD_SOFT ? 1.0 : 0.3;
        // The gain is small because three notes of three saws each sound together.
        for (int note : c.pad)
            pad_note(pad, static_cast<long>(bar) * BAR, note, 2 * BAR, 0.055 * p.pad, brightness);
    }
}

void render_arp(stereo_bus &arp, std::vector<double> &send) {
    // Indexes the five tones below, up and back down, twice a bar. For AM it climbs 69, 72, 76,
    // 81, 84 and returns.
    constexpr int PATTERN[8] = {0, 1, 2, 3, 4, 3, 2, 1};
    for (int bar = 0; bar < BARS; bar++) {
        const bar_plan p = plan_bar(bar);
        if (p.arp <= 0.0)
            continue;
        const chord &c = chord_at(bar);
        const int tones[5] = {c.arp[0], c.arp[1], c.arp[2], c.arp[0] + 12, c.arp[1] + 12};
        for (int s = 0; s < STEPS_PER_BAR; s++) {
            const long at = static_cast<long>(bar) * BAR + static_cast<long>(s) * STEP;
            const std::vector<double> note = arp_note(tones[PATTERN[s % 8]]);
            const double gain = 0.12 * p.arp * (s % 4 == 0 ? 1.0 : 0.8);
            // Alternate steps lean left and right, while the send below takes the note without its
            // panning.
            arp.add(at, note, gain, s % 2 ? 0.3 : -0.3);
            for (std::size_t i = 0; i < note.size(); i++)
                send[(at + static_cast<long>(i)) % LENGTH] += 0.6 * gain * note[i];
        }
    }
}

// N is deduced from the table, so notes can be added without keeping a count. The send is written
// at the same wrapped positions as the bus, which keeps the echo in time with the dry note.
template <std::size_t N>
void render_phrase(stereo_bus &lead, std::vector<double> &send, long start,
                   const note_event (&notes)[N], const lead_voice &voice, double gain,
                   double send_level, int transpose) {
    for (const note_event &n : notes) {
        const long at = start + static_cast<long>(n.step) * STEP;
        const std::vector<double> sound = lead_note(n.note + transpose, n.length * STEP, voice);
        lead.add(at, sound, gain, 0.0);
        for (std::size_t i = 0; i < sound.size(); i++)
            send[(at + static_cast<long>(i)) % LENGTH] += send_level * gain * sound[i];
    }
}

// Takes no send, so the harmony stays dry and only the melody echoes.
template <std::size_t N>
void render_harmony(stereo_bus &lead, long start, const note_event (&notes)[N],
                    const lead_voice &voice, double gain) {
    for (const note_event &n : notes) {
        const long at = start + static_cast<long>(n.step) * STEP;
        lead.add(at, lead_note(third_below(n.note), n.length * STEP, voice), gain, -0.35);
        // The upper octave sits opposite the third and at less than half its gain.
        lead.add(at, lead_note(n.note + 12, n.length * STEP, voice), gain * 0.45, 0.35);
    }
}

void render_lead(stereo_bus &lead, std::vector<double> &send) {
    const lead_voice main_voice = {0.0, 0.006, 0.08, false};
    const lead_voice bright_voice = {1200.0, 0.005, 0.08, false};
    const lead_voice soft_voice = {0.0, 0.04, 0.3, true};
    const lead_voice closing_voice = {-400.0, 0.01, 0.22, false};
    for (int bar = 0; bar < BARS; bar += 8) {
        const long start = static_cast<long>(bar) * BAR;
        switch (plan_bar(bar).lead) {
        case LEAD_MAIN:
            render_phrase(lead, send, start, THEME_A, main_voice, 0.15, 0.5, 0);
            break;
        case LEAD_SECOND:
            render_phrase(lead, send, start, THEME_B, main_voice, 0.15, 0.5, 0);
            break;
        case LEAD_SOFT:
            render_phrase(lead, send, start, THEME_A, soft_voice, 0.16, 0.9, -12);
            // Transposed down an octave and sent to the echo more strongly, to fill the space left
            // by the drums.
            break;
        case LEAD_HARMONY:
            render_phrase(lead, send, start, THEME_A, bright_voice, 0.15, 0.5, 0);
            render_harmony(lead, start, THEME_A, bright_voice, 0.08);
            break;
        case LEAD_CLOSING:
            render_phrase(lead, send, start, THEME_C, closing_voice, 0.15, 0.7, 0);
            break;
        case LEAD_NONE:
            break;
        }
    }
}

} // namespace

music_stereo music_make() {
    stereo_bus drums, bass, pad, melodic;
    std::vector<double> send(LENGTH, 0.0);
    render_drums(drums);
    render_bass(bass);
    render_pad(pad);
    render_arp(melodic, send);
    render_lead(melodic, send);
    // Must follow render_arp and render_lead: it reads the finished send, and anything added later
    // would have no echo.
    add_echo(melodic, send, 0.42, 0.55);

    const std::vector<double> duck = kick_ducking();
    music_stereo out;
    out.left.resize(LENGTH);
    out.right.resize(LENGTH);
    for (int i = 0; i < LENGTH; i++) {
        // Only bass and pad are ducked; drums and melody keep their level.
        const double sidechained_left = (bass.left[i] + pad.left[i]) * duck[i];
        const double sidechained_right = (bass.right[i] + pad.right[i]) * duck[i];
        // A gentle bus saturation glues the parts together and rounds off peaks.
        out.left[i] = dsp_tanh(1.2 * (drums.left[i] + sidechained_left + melodic.left[i]));
        out.right[i] = dsp_tanh(1.2 * (drums.right[i] + sidechained_right + melodic.right[i]));
    }
    return out;
}
