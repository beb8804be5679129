// The committed sounds balance as the game plays them: the music is a bed,
// every effect stands clearly over it with the explosions loudest, and a
// pile-up of explosions over the music stays under full scale. Measured
// from the files with the loudness code the mix tool uses (tools/mixcheck
// measures the same through OpenAL Soft itself).
#include "../../tools/common/loudness.h"
#include "test_support.h"

#include <cmath>
#include <cstdint>
#include <cstring>
#include <vector>
#include <vorbis/vorbisfile.h>

namespace {

// OpenAL Soft plays a mono source standing at the listener at -4.5 dB in
// each of the two channels (mixcheck: a file peak of -6.6 dBFS comes out at
// -11.1 dBFS); the stereo music plays as it is.
constexpr double CENTRE_GAIN = 0.5957;
constexpr double RATE = 44100;

using channels = std::vector<std::vector<double>>;

// The samples of a 16-bit mono WAV file of the data folder.
std::vector<double> read_effect(const std::string &name) {
    const std::string b = read_file(source_path("data/" + name));
    std::vector<double> out;
    const size_t data = b.find("data");
    if (b.compare(0, 4, "RIFF") != 0 || data == std::string::npos || data + 8 > b.size()) {
        ADD_FAILURE() << name << " is not a WAV file";
        return out;
    }
    uint32_t size;
    std::memcpy(&size, &b[data + 4], 4);
    for (size_t i = data + 8; i + 1 < b.size() && i + 1 < data + 8 + size; i += 2) {
        int16_t s;
        std::memcpy(&s, &b[i], 2);
        out.push_back(s / 32768.0);
    }
    return out;
}

// A mono effect as the two channels it is heard in.
channels heard(const std::vector<double> &mono) {
    std::vector<double> side(mono.size());
    for (size_t i = 0; i < mono.size(); i++)
        side[i] = mono[i] * CENTRE_GAIN;
    return {side, side};
}

// The whole of "virus.ogg", decoded.
const channels &music() {
    static const channels decoded = [] {
        channels out(2);
        OggVorbis_File file;
        const std::string path = source_path("data/virus.ogg");
        if (ov_fopen(path.c_str(), &file) != 0) {
            ADD_FAILURE() << "cannot open " << path;
            return out;
        }
        float **pcm;
        int section;
        long n;
        while ((n = ov_read_float(&file, &pcm, 4096, &section)) > 0)
            for (long i = 0; i < n; i++) {
                out[0].push_back(pcm[0][i]);
                out[1].push_back(pcm[1][i]);
            }
        ov_clear(&file);
        return out;
    }();
    return decoded;
}

double music_loudness() {
    return loudness::short_term(music(), RATE);
}

double peak_of(const channels &c) {
    double peak = 0;
    for (const std::vector<double> &ch : c)
        for (double s : ch)
            peak = std::max(peak, std::fabs(s));
    return peak;
}

struct effect_level {
    const char *file;
    double least_over_music, most_over_music; // dB
};

// What each effect is for: explosions loudest, chimes and the level change
// well clear, shots present but not tiring.
const effect_level LEVELS[] = {
    {"explosion-1.wav", 7.5, 11}, {"explosion-2.wav", 9.5, 13}, {"shot-1.wav", 3, 6.5},
    {"shot-2.wav", 3, 6.5},       {"shot-3.wav", 3, 6.5},       {"level-transition.wav", 4, 8.5},
    {"powerup-1.wav", 5, 8.5},    {"powerup-2.wav", 5, 8.5},
};

} // namespace

TEST(MixBalance, TheMusicIsABedUnderTheEffects) {
    ASSERT_GT(music()[0].size(), 60 * RATE) << "the music lasts more than a minute";
    const double lufs = music_loudness();
    EXPECT_GT(lufs, -25.0);
    EXPECT_LT(lufs, -21.0);
}

TEST(MixBalance, EveryEffectStandsClearOfTheMusicExplosionsLoudest) {
    const double bed = music_loudness();
    double quietest_explosion = 1e9, loudest_other = -1e9;
    for (const effect_level &e : LEVELS) {
        SCOPED_TRACE(e.file);
        const double over = loudness::event(heard(read_effect(e.file)), RATE) - bed;
        EXPECT_GE(over, e.least_over_music);
        EXPECT_LE(over, e.most_over_music);
        if (std::strncmp(e.file, "explosion", 9) == 0)
            quietest_explosion = std::min(quietest_explosion, over);
        else
            loudest_other = std::max(loudest_other, over);
    }
    EXPECT_GT(quietest_explosion, loudest_other + 0.5);
}

TEST(MixBalance, ThreeFoeExplosionsAtOnceOverTheMusicStayUnderFullScale) {
    // Foes killed on one tick start the foe explosion on all three of its
    // sources at the same sample: the copies add up exactly.
    const double explosion = peak_of(heard(read_effect("explosion-1.wav")));
    const double pile_up = 3 * explosion + peak_of(music());
    EXPECT_LT(20 * std::log10(pile_up), -1.0) << "peak of the pile-up, dBFS";
    // Every effect alone leaves headroom too.
    for (const effect_level &e : LEVELS) {
        SCOPED_TRACE(e.file);
        EXPECT_LT(peak_of(heard(read_effect(e.file))), std::pow(10.0, -6.0 / 20));
    }
}
