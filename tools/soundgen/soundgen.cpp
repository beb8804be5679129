// soundgen: synthesises the game's sounds into a folder.
//
//   soundgen OUTPUT_FOLDER            the nine WAV effects and "virus.ogg"
//   soundgen --fixture OUTPUT_FOLDER  "short.ogg" and "empty.ogg", the tests' tiny
//                                     music streams
//
// Everything is computed from fixed seeds with plain arithmetic, so every run
// writes the same bytes; the game's data folder holds the committed output.
#include "dsp.h"
#include "effects.h"
#include "encode.h"
#include "music.h"

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

namespace {

// A bed under the effects: about -23 LUFS short-term as the game plays it,
// so every effect stands clear of it (see effects.cpp).
constexpr double MUSIC_PEAK = 0.16;
constexpr float MUSIC_QUALITY = 0.4f;

// A stream far shorter than one 32768-byte music chunk: 3001 mono frames at
// 22050 Hz (6002 bytes of PCM), a length that no chunk size divides.
constexpr int FIXTURE_FRAMES = 3001;
constexpr int FIXTURE_RATE = 22050;

bool write_effects(const std::string &folder) {
    for (const effect_sound &effect : effects_make_all())
        if (!encode_wav(folder + "/" + effect.file_name, effect.samples, {}, DSP_RATE))
            return false;
    return true;
}

bool write_music(const std::string &folder) {
    music_stereo piece = music_make();
    double largest = 0.0;
    for (const std::vector<double> *channel : {&piece.left, &piece.right})
        for (double s : *channel)
            largest = s > largest ? s : (-s > largest ? -s : largest);
    const double scale = largest > 0.0 ? MUSIC_PEAK / largest : 1.0;
    for (std::vector<double> *channel : {&piece.left, &piece.right})
        for (double &s : *channel)
            s *= scale;
    return encode_ogg(folder + "/virus.ogg", piece.left, piece.right, DSP_RATE, MUSIC_QUALITY);
}

bool write_fixture(const std::string &folder) {
    std::vector<double> tone(FIXTURE_FRAMES);
    for (int i = 0; i < FIXTURE_FRAMES; i++)
        tone[i] = 0.5 * dsp_sin(440.0 * i / FIXTURE_RATE);
    // A valid stream that holds no samples at all.
    return encode_ogg(folder + "/short.ogg", tone, {}, FIXTURE_RATE, 0.3f) &&
           encode_ogg(folder + "/empty.ogg", {}, {}, FIXTURE_RATE, 0.3f);
}

} // namespace

int main(int argc, char **argv) {
    if (argc == 3 && std::strcmp(argv[1], "--fixture") == 0)
        return write_fixture(argv[2]) ? 0 : 1;
    if (argc != 2 || argv[1][0] == '-') {
        std::fprintf(stderr,
                     "usage: soundgen OUTPUT_FOLDER\n       soundgen --fixture OUTPUT_FOLDER\n");
        return 2;
    }
    const std::string folder = argv[1];
    return write_effects(folder) && write_music(folder) ? 0 : 1;
}
