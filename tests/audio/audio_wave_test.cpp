// What the audio actually plays, heard through OpenAL Soft's wave back end,
// which mixes into a WAV file instead of a sound card. OpenAL Soft reads its
// configuration once per process, so each check re-runs this test program in
// a child that picks its back end before opening the device.
#include "audio/audio.h"

#include "core/options.h"
#include "core/settings.h"
#include "test_support.h"

#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <thread>
#include <unistd.h>

namespace {

constexpr const char *CHILD_FLAG = "KELVARIS_AUDIO_CHILD_OUTPUT";

const char *child_output() {
    return std::getenv(CHILD_FLAG);
}

// Runs the named test of this suite in a fresh copy of the program that
// writes what it plays to output; true when the child's test passed.
bool run_child(const std::string &test, const std::string &output, const std::string &env = "") {
    char self[4096];
    const ssize_t length = readlink("/proc/self/exe", self, sizeof self - 1);
    if (length <= 0)
        return false;
    self[length] = '\0';
    const std::string command = env + " " + std::string(CHILD_FLAG) + "='" + output + "' '" + self +
                                "' --gtest_filter=AudioWave." + test + " >/dev/null 2>&1";
    return std::system(command.c_str()) == 0;
}

// In the child: sends OpenAL Soft's output to a 16-bit stereo WAV file.
void use_wave_backend(const char *output) {
    const std::string config = std::string(output) + ".conf";
    write_file(config,
               std::string("[general]\nsample-type = int16\nchannels = stereo\ndither = false\n"
                           "frequency = 44100\n[wave]\nfile = ") +
                   output + "\n");
    setenv("ALSOFT_CONF", config.c_str(), 1);
    setenv("ALSOFT_DRIVERS", "wave", 1);
}

void sound_on(general_settings *settings) {
    settings->sound = 1;
    options.general = settings;
}

// The largest sample magnitude in the data chunk of a 16-bit WAV file; -1 if
// the file is not one.
int peak_of(const std::string &wav) {
    const size_t data = wav.find("data");
    if (wav.compare(0, 4, "RIFF") != 0 || data == std::string::npos)
        return -1;
    int peak = 0;
    for (size_t i = data + 8; i + 1 < wav.size(); i += 2) {
        const int16_t sample = static_cast<int16_t>(static_cast<uint8_t>(wav[i]) |
                                                    (static_cast<uint8_t>(wav[i + 1]) << 8));
        peak = std::abs(sample) > peak ? std::abs(sample) : peak;
    }
    return peak;
}

void play_for(int ms) {
    std::this_thread::sleep_for(std::chrono::milliseconds(ms));
}

TEST(AudioWave, ExplosionIsHeard) {
    if (const char *output = child_output()) {
        use_wave_backend(output);
        general_settings settings{};
        sound_on(&settings);
        in_directory(source_path("data"), audio_init);
        sound_play(0);
        play_for(400);
        audio_shutdown();
        return;
    }
    scratch_dir scratch;
    ASSERT_TRUE(run_child("ExplosionIsHeard", scratch.file("out.wav")));
    EXPECT_GT(peak_of(read_file(scratch.file("out.wav"))), 3000);
}

TEST(AudioWave, NothingPlayedIsSilence) {
    if (const char *output = child_output()) {
        use_wave_backend(output);
        general_settings settings{};
        sound_on(&settings);
        in_directory(source_path("data"), audio_init);
        play_for(300);
        audio_shutdown();
        return;
    }
    scratch_dir scratch;
    ASSERT_TRUE(run_child("NothingPlayedIsSilence", scratch.file("out.wav")));
    EXPECT_EQ(peak_of(read_file(scratch.file("out.wav"))), 0);
}

TEST(AudioWave, MusicIsHeard) {
    if (const char *output = child_output()) {
        use_wave_backend(output);
        general_settings settings{};
        sound_on(&settings);
        in_directory(source_path("data"), audio_init);
        music_start();
        for (int tick = 0; tick < 12; tick++) {
            music_update();
            play_for(33);
        }
        audio_shutdown();
        return;
    }
    scratch_dir scratch;
    ASSERT_TRUE(run_child("MusicIsHeard", scratch.file("out.wav")));
    EXPECT_GT(peak_of(read_file(scratch.file("out.wav"))), 3000);
}

// The player's volumes, heard: at 5 of 10 an effect and the music peak 5
// steps of 3 dB lower than at 10, at 0 nothing is heard.
TEST(AudioWave, VolumesStepDownThreeDecibelsAndZeroIsSilent) {
    if (const char *output = child_output()) {
        use_wave_backend(output);
        general_settings settings{};
        sound_on(&settings);
        const int volume = std::atoi(std::getenv("KELVARIS_AUDIO_CHILD_VOLUME"));
        const bool music = std::getenv("KELVARIS_AUDIO_CHILD_MUSIC") != nullptr;
        in_directory(source_path("data"), audio_init);
        audio_set_volumes(music ? volume : 10, music ? 10 : volume);
        if (music)
            music_start();
        else
            sound_play(SOUND_EXPLOSION_SHIP);
        for (int tick = 0; tick < 12; tick++) {
            music_update();
            play_for(33);
        }
        audio_shutdown();
        return;
    }
    for (const char *what : {"", "KELVARIS_AUDIO_CHILD_MUSIC=1"}) {
        SCOPED_TRACE(*what ? "music" : "effect");
        int peak[11] = {};
        for (int volume : {10, 5, 0}) {
            scratch_dir scratch;
            ASSERT_TRUE(run_child(
                "VolumesStepDownThreeDecibelsAndZeroIsSilent", scratch.file("out.wav"),
                std::string(what) + " KELVARIS_AUDIO_CHILD_VOLUME=" + std::to_string(volume)));
            peak[volume] = peak_of(read_file(scratch.file("out.wav")));
        }
        ASSERT_GT(peak[10], 3000);
        EXPECT_NEAR(20.0 * std::log10(static_cast<double>(peak[5]) / peak[10]), -15.0, 1.0);
        EXPECT_EQ(peak[0], 0);
    }
}

TEST(AudioWave, MissingBackendEndsStartUp) {
    if (child_output()) {
        setenv("ALSOFT_DRIVERS", "no-such-backend", 1);
        general_settings settings{};
        sound_on(&settings);
        EXPECT_EQ(fatal_message_of([] { in_directory(source_path("data"), audio_init); }),
                  "alcOpenDevice failed");
        audio_shutdown();
        return;
    }
    scratch_dir scratch;
    EXPECT_TRUE(run_child("MissingBackendEndsStartUp", scratch.file("unused")));
}

} // namespace
