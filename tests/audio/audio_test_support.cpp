// Builders of audio test files.
#include "audio_test_support.h"

#include <cstdint>
#include <cstring>

namespace {

// Appends the low bytes of value, least significant first, whatever the host's byte order:
// put_le(out, 0x1234, 2) appends 0x34, then 0x12. bytes may be at most 4, since shifting a 32-bit
// value by 32 is undefined.
void put_le(std::string &out, uint32_t value, int bytes) {
    for (int i = 0; i < bytes; i++)
        out.push_back(static_cast<char>((value >> (8 * i)) & 0xff));
}

const char *const EFFECT_FILES[] = {
    "explosion-1.wav",      "explosion-2.wav", "shot-1.wav",    "shot-2.wav",         "shot-3.wav",
    "level-transition.wav", "powerup-1.wav",   "powerup-2.wav", "menu-selection.wav",
};

} // namespace

std::string wav_bytes(int format_tag, int bits, int channels, int rate) {
    const int frames = rate / 10;
    const int bytes_per_sample = bits / 8;
    std::string samples;
    for (int f = 0; f < frames; f++) {
        // The level flips every 20 frames, so one period is 40 frames, about 551 Hz at a rate of
        // 22050.
        const bool high = (f / 20) % 2 == 0;
        for (int c = 0; c < channels; c++) {
            if (format_tag == 3) {
                const float value = high ? 0.25f : -0.25f;
                uint32_t word;
                static_assert(sizeof word == sizeof value);
                std::memcpy(&word, &value, sizeof word);
                put_le(samples, word, 4);
            } else if (bits == 8) {
                // 8-bit WAV samples are unsigned around 128, so 160 and 96 lie 32 either side of
                // it, a quarter of full scale like the other formats.
                put_le(samples, high ? 160 : 96, 1);
            } else {
                // For 16 bits this is 1 << 13 = 8192, a quarter of 32768. The cast below keeps the
                // two's complement pattern, so the low bytes of a negative value come out right.
                const int32_t value = high ? (1 << (bits - 3)) : -(1 << (bits - 3));
                put_le(samples, static_cast<uint32_t>(value), bytes_per_sample);
            }
        }
    }
    std::string out = "RIFF";
    // The RIFF size leaves out its own 8-byte header: 4 for "WAVE", 24 for the format chunk and 8
    // for the data header make 36.
    put_le(out, static_cast<uint32_t>(36 + samples.size()), 4);
    out += "WAVEfmt ";
    put_le(out, 16, 4);
    put_le(out, static_cast<uint32_t>(format_tag), 2);
    put_le(out, static_cast<uint32_t>(channels), 2);
    put_le(out, static_cast<uint32_t>(rate), 4);
    put_le(out, static_cast<uint32_t>(rate * channels * bytes_per_sample), 4);
    put_le(out, static_cast<uint32_t>(channels * bytes_per_sample), 2);
    put_le(out, static_cast<uint32_t>(bits), 2);
    out += "data";
    put_le(out, static_cast<uint32_t>(samples.size()), 4);
    return out + samples;
}

void make_audio_folder(const scratch_dir &folder) {
    const std::string effect = wav_bytes(1, 16, 1, 22050);
    for (const char *name : EFFECT_FILES)
        write_file(folder.file(name), effect);
    write_file(folder.file("virus.ogg"), read_file(fixture_path("audio/short.ogg")));
}
