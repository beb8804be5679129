// mixcheck ROOT [SECONDS [RECORDINGS]]: how the game's sound mix balances, heard through
// OpenAL Soft's wave back end (which mixes into a file instead of a sound
// card) from the data folder in ROOT. It records, each in a child process
// of its own (OpenAL Soft reads its configuration once per process):
//   - the music alone, streamed by the game's audio module for 12 seconds;
//   - each of the nine effects alone, played once;
//   - a busy stretch of a real game (SECONDS, 30 by default): the scripted
//     pilot fighting the second and later waves of the first level through
//     the deterministic driver, paced at the game's real tick rate, with
//     music and every effect the game plays;
//   - the music and the loudest effect again at the player's volumes 5 and
//     0 (of 10), to measure the volume steps.
// and prints the music's short-term loudness, each effect's loudness and how
// far it stands over the music, the peak of the game's mix, and how far
// below full volume the music and the effect sound at volumes 5 and 0 (5
// steps of 3 dB, 15 dB, and silence). The output
// is 32-bit float with OpenAL Soft's limiter off, so a mix that would clip
// shows peaks above 0 dBFS instead of being squashed. The game stretch needs
// an X display (xvfb-run works). The recordings are made in a scratch
// folder and removed, or kept in RECORDINGS when it is given.
#include "app/driver.h"
#include "core/game_state.h"
#include "core/options.h"
#include "audio/audio.h"
#include "common/loudness.h"
#include "core/settings.h"
#include "simulation/game/in_game.h"
#include "pilot.h"

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <unistd.h>
#include <vector>

namespace {

constexpr double RATE_HZ = 44100.0;
constexpr int TICK_MS = 33;
constexpr int MUSIC_TICKS = 364;     // about 12 seconds
constexpr int EFFECT_TAIL_MS = 2600; // the longest effect lasts 2 s
constexpr int DEFAULT_GAME_SECONDS = 30;
constexpr double LEAD_IN_SECONDS = 0.5; // device open before the first sound
constexpr int GAME_START_WAVE = 1;      // the second wave: many foes at once
constexpr int FULL_VOLUME = 10;
// Measured at the player's volumes below full: the music and the loudest effect.
constexpr int VOLUME_EFFECT = SOUND_EXPLOSION_SHIP;
constexpr int VOLUMES_MEASURED[] = {5, 0};

const char *const EFFECT_FILES[NUM_SOUNDS] = {
    "explosion-1.wav",      "explosion-2.wav", "shot-1.wav",    "shot-2.wav",        "shot-3.wav",
    "level-transition.wav", "powerup-1.wav",   "powerup-2.wav", "menu-selection.wav"};

struct recording {
    std::vector<std::vector<double>> channels;
    double rate = RATE_HZ;
};

uint32_t le32(const std::string &b, size_t at) {
    return static_cast<uint32_t>(static_cast<uint8_t>(b[at])) |
           static_cast<uint32_t>(static_cast<uint8_t>(b[at + 1])) << 8 |
           static_cast<uint32_t>(static_cast<uint8_t>(b[at + 2])) << 16 |
           static_cast<uint32_t>(static_cast<uint8_t>(b[at + 3])) << 24;
}

uint16_t le16(const std::string &b, size_t at) {
    return static_cast<uint16_t>(static_cast<uint8_t>(b[at]) | static_cast<uint8_t>(b[at + 1])
                                                                   << 8);
}

// Reads a 16-bit integer or 32-bit float WAV file as the wave back end
// writes it (plain or extensible format chunk); false when it is neither.
bool read_wav(const std::string &path, recording *out) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    const std::string b = text.str();
    if (b.size() < 44 || b.compare(0, 4, "RIFF") != 0 || b.compare(8, 4, "WAVE") != 0)
        return false;
    int format = 0, channels = 0, bits = 0;
    size_t at = 12;
    while (at + 8 <= b.size()) {
        const std::string id = b.substr(at, 4);
        uint32_t size = le32(b, at + 4);
        const size_t body = at + 8;
        if (id == "fmt " && body + 16 <= b.size()) {
            format = le16(b, body);
            channels = le16(b, body + 2);
            out->rate = le32(b, body + 4);
            bits = le16(b, body + 14);
            if (format == 0xfffe && body + 26 <= b.size())
                format = le16(b, body + 24); // the sub-format's first two bytes
        } else if (id == "data") {
            // A file cut short (or still being written) keeps its size field
            // at whatever was written; the bytes present are what counts.
            if (size == 0 || body + size > b.size())
                size = static_cast<uint32_t>(b.size() - body);
            if (channels <= 0 || !((format == 1 && bits == 16) || (format == 3 && bits == 32)))
                return false;
            const size_t frame = static_cast<size_t>(channels) * bits / 8;
            const size_t frames = size / frame;
            out->channels.assign(channels, std::vector<double>(frames));
            for (size_t i = 0; i < frames; i++)
                for (int c = 0; c < channels; c++) {
                    const size_t p = body + i * frame + static_cast<size_t>(c) * bits / 8;
                    if (format == 1) {
                        out->channels[c][i] = static_cast<int16_t>(le16(b, p)) / 32768.0;
                    } else {
                        const uint32_t word = le32(b, p);
                        float value;
                        std::memcpy(&value, &word, sizeof value);
                        out->channels[c][i] = value;
                    }
                }
            return true;
        }
        at = body + size + (size & 1);
    }
    return false;
}

// Drops the lead-in while the device opened and nothing played yet.
void skip_lead_in(recording *r) {
    const size_t skip = static_cast<size_t>(LEAD_IN_SECONDS * r->rate);
    for (std::vector<double> &ch : r->channels)
        ch.erase(ch.begin(), ch.begin() + static_cast<long>(std::min(skip, ch.size())));
}

// Waits until the given number of ticks have passed since start.
void pace(std::chrono::steady_clock::time_point start, int ticks) {
    std::this_thread::sleep_until(start + std::chrono::milliseconds(TICK_MS * ticks));
}

// In a child: OpenAL Soft writes what it mixes to output, as 32-bit float
// stereo at 44.1 kHz, without the limiter that would hide clipping.
void use_wave_backend(const std::string &output) {
    const std::string config = output + ".conf";
    std::ofstream(config) << "[general]\nchannels = stereo\nsample-type = float32\n"
                             "frequency = 44100\noutput-limiter = false\ndither = false\n"
                             "[wave]\nfile = "
                          << output << "\n";
    setenv("ALSOFT_CONF", config.c_str(), 1);
    setenv("ALSOFT_DRIVERS", "wave", 1);
}

general_settings sound_settings{};

// Opens the game's audio on the data folder of root, as the game does.
void open_audio(const std::string &root) {
    if (chdir((root + "/data").c_str()) != 0) {
        std::fprintf(stderr, "mixcheck: cannot change into %s/data\n", root.c_str());
        std::exit(1);
    }
    sound_settings.sound = 1;
    options.general = &sound_settings;
    audio_init();
    std::this_thread::sleep_for(std::chrono::duration<double>(LEAD_IN_SECONDS));
}

int child_music(const std::string &root, int volume) {
    open_audio(root);
    audio_set_volumes(volume, FULL_VOLUME);
    music_start();
    const auto start = std::chrono::steady_clock::now();
    for (int t = 1; t <= MUSIC_TICKS; t++) {
        music_update();
        pace(start, t);
    }
    audio_shutdown();
    return 0;
}

int child_effect(const std::string &root, int id, int volume) {
    open_audio(root);
    audio_set_volumes(FULL_VOLUME, volume);
    sound_play(id);
    std::this_thread::sleep_for(std::chrono::milliseconds(EFFECT_TAIL_MS));
    audio_shutdown();
    return 0;
}

int child_game(const std::string &root, int seconds) {
    driver_start(root.c_str(), nullptr, DRIVER_HEADLESS);
    // Kept alive so the whole stretch is fighting, not waiting for a new ship.
    options.general->god_mode = 1;
    options.general->start_wave = GAME_START_WAVE;
    start_game();
    while (inner_state.state != IS_IN_GAME)
        driver_run_ticks(1);
    pilot_start(11u, &PILOT_STANDARD_SKILL);
    const int ticks = seconds * 1000 / TICK_MS;
    const auto start = std::chrono::steady_clock::now();
    for (int t = 1; t <= ticks; t++) {
        pilot_step();
        driver_pass(1);
        pace(start, t);
    }
    pilot_stop();
    driver_stop();
    return 0;
}

// Runs this program again as a child recording into output.
bool run_child(const std::string &self, const std::string &args, const std::string &output) {
    const std::string command = "'" + self + "' --child '" + output + "' " + args;
    return std::system(command.c_str()) == 0;
}

std::string self_path() {
    char buf[4096];
    const ssize_t n = readlink("/proc/self/exe", buf, sizeof buf - 1);
    if (n <= 0)
        return "";
    buf[n] = '\0';
    return buf;
}

int fail(const std::string &what) {
    std::fprintf(stderr, "mixcheck: %s\n", what.c_str());
    return 1;
}

// The folder the recordings go to: a scratch folder removed at the end, or
// the one the caller asked to keep them in.
struct recordings_folder {
    std::string path;
    bool keep = false;
    ~recordings_folder() {
        if (!path.empty() && !keep) {
            std::error_code ignored;
            std::filesystem::remove_all(path, ignored);
        }
    }
};

} // namespace

int main(int argc, char **argv) {
    if (argc >= 5 && std::strcmp(argv[1], "--child") == 0) {
        use_wave_backend(argv[2]);
        const std::string what = argv[3], root = argv[4];
        if (what == "music" && argc == 6)
            return child_music(root, std::atoi(argv[5]));
        if (what == "effect" && argc == 7)
            return child_effect(root, std::atoi(argv[5]), std::atoi(argv[6]));
        if (what == "game" && argc == 6)
            return child_game(root, std::atoi(argv[5]));
        return 2;
    }
    if (argc < 2 || argc > 4 || argv[1][0] == '-') {
        std::fprintf(stderr, "usage: mixcheck ROOT [SECONDS [RECORDINGS]]\n");
        return 2;
    }
    char root_buf[4096];
    if (!realpath(argv[1], root_buf))
        return fail(std::string("no folder ") + argv[1]);
    const std::string root = root_buf;
    const int seconds = argc >= 3 ? std::atoi(argv[2]) : DEFAULT_GAME_SECONDS;
    if (seconds <= 0)
        return fail(std::string("not a number of seconds: ") + argv[2]);
    recordings_folder folder;
    if (argc == 4) {
        std::error_code error;
        std::filesystem::create_directories(argv[3], error);
        char kept[4096];
        if (error || !realpath(argv[3], kept))
            return fail(std::string("cannot make ") + argv[3]);
        folder.path = kept;
        folder.keep = true;
    } else {
        char scratch_buf[] = "/tmp/mixcheck-XXXXXX";
        if (!mkdtemp(scratch_buf))
            return fail("cannot make a scratch folder");
        folder.path = scratch_buf;
    }
    const std::string scratch = folder.path, self = self_path();

    recording music;
    if (!run_child(self, "music '" + root + "' 10", scratch + "/music.wav") ||
        !read_wav(scratch + "/music.wav", &music))
        return fail("recording the music failed");
    skip_lead_in(&music);
    const double music_lufs = loudness::short_term(music.channels, music.rate);
    std::printf("music: short-term loudness %.1f LUFS (median of 3 s windows), peak %.1f dBFS\n\n",
                music_lufs, loudness::peak_dbfs(music.channels));

    recording effect_full;
    std::printf("%-22s %12s %12s %10s\n", "effect", "loudness", "over music", "peak");
    std::printf("%-22s %12s %12s %10s\n", "", "(LUFS, 100ms)", "(dB)", "(dBFS)");
    for (int id = 0; id < NUM_SOUNDS; id++) {
        const std::string out = scratch + "/effect-" + std::to_string(id) + ".wav";
        recording r;
        if (!run_child(self, "effect '" + root + "' " + std::to_string(id) + " 10", out) ||
            !read_wav(out, &r))
            return fail(std::string("recording ") + EFFECT_FILES[id] + " failed");
        const double event = loudness::event(r.channels, r.rate);
        if (id == VOLUME_EFFECT)
            effect_full = r;
        std::printf("%-22s %12.1f %+12.1f %10.1f\n", EFFECT_FILES[id], event, event - music_lufs,
                    loudness::peak_dbfs(r.channels));
    }

    recording game;
    if (!run_child(self, "game '" + root + "' " + std::to_string(seconds), scratch + "/game.wav") ||
        !read_wav(scratch + "/game.wav", &game))
        return fail("recording the game failed");
    skip_lead_in(&game);
    size_t over = 0, samples = 0;
    for (const std::vector<double> &ch : game.channels)
        for (double s : ch) {
            samples++;
            over += std::fabs(s) >= 1.0 ? 1 : 0;
        }
    const std::vector<double> power = loudness::weighted_power(game.channels, game.rate);
    std::printf("\ngame (%d s of the pilot fighting): mix peak %.1f dBFS, %zu of %zu samples at or "
                "over full scale,\n  short-term loudness median %.1f LUFS, loudest 3 s %.1f LUFS, "
                "loudest 100 ms %.1f LUFS\n",
                seconds, loudness::peak_dbfs(game.channels), over, samples,
                loudness::median(loudness::windows(power, game.rate, 3.0)),
                loudness::maximum(loudness::windows(power, game.rate, 3.0)),
                loudness::maximum(loudness::windows(power, game.rate, 0.1)));

    // The volumes: the same music and effect, turned down. The level under
    // full volume is the difference in loudness (and in peak, which tells a
    // gain from a change in what plays); silence has no sample above 0.
    const double effect_full_lufs = loudness::event(effect_full.channels, effect_full.rate);
    std::printf("\nvolumes (of %d), each step 3 dB: under full volume\n", FULL_VOLUME);
    for (int volume : VOLUMES_MEASURED) {
        const std::string v = std::to_string(volume);
        recording m, e;
        if (!run_child(self, "music '" + root + "' " + v, scratch + "/music-" + v + ".wav") ||
            !read_wav(scratch + "/music-" + v + ".wav", &m))
            return fail("recording the music at volume " + v + " failed");
        skip_lead_in(&m);
        if (!run_child(self, "effect '" + root + "' " + std::to_string(VOLUME_EFFECT) + " " + v,
                       scratch + "/effect-" + v + ".wav") ||
            !read_wav(scratch + "/effect-" + v + ".wav", &e))
            return fail("recording the effect at volume " + v + " failed");
        const auto describe = [](double full_lufs, double lufs, double full_peak, double peak) {
            char text[96];
            if (peak <= loudness::SILENCE_LUFS)
                std::snprintf(text, sizeof text, "silent (no sample above 0)");
            else
                std::snprintf(text, sizeof text, "%.2f dB (peak %.2f dB)", lufs - full_lufs,
                              peak - full_peak);
            return std::string(text);
        };
        std::printf("  volume %2d: music %s, %s %s\n", volume,
                    describe(music_lufs, loudness::short_term(m.channels, m.rate),
                             loudness::peak_dbfs(music.channels), loudness::peak_dbfs(m.channels))
                        .c_str(),
                    EFFECT_FILES[VOLUME_EFFECT],
                    describe(effect_full_lufs, loudness::event(e.channels, e.rate),
                             loudness::peak_dbfs(effect_full.channels),
                             loudness::peak_dbfs(e.channels))
                        .c_str());
    }
    if (folder.keep)
        std::printf("\nrecordings kept in %s\n", scratch.c_str());
    return 0;
}
