// Audio against the real OpenAL Soft library on its null back end: effect
// sources, the music stream's chunks, refills, fade and stop, start-up
// failures, and the silence of the "sound" switch turned off.
#include "audio/audio.h"

#include "core/options.h"
#include "audio_test_support.h"
#include "core/settings.h"
#include "test_support.h"

#include <AL/al.h>
#include <AL/alc.h>
#include <AL/alext.h>
#include <vorbis/vorbisfile.h>

#include <chrono>
#include <cstdlib>
#include <string>
#include <thread>
#include <vector>

namespace {

// The music is decoded 32768 bytes at a time: 8192 frames of 16-bit stereo.
constexpr int CHUNK_BYTES = 32768;
// One stereo frame is two 16-bit samples, or 4 bytes, and 32768 / 4 = 8192. The stream position
// counts frames, so the tests express it in multiples of this.
constexpr long long FRAMES_PER_STEREO_CHUNK = 8192;

void sleep_ms(int ms) {
    std::this_thread::sleep_for(std::chrono::milliseconds(ms));
}

ALint source_int(ALuint source, ALenum what) {
    // OpenAL leaves the variable alone when a query fails, so an invalid source reads as 0.
    ALint value = 0;
    alGetSourcei(source, what, &value);
    return value;
}

// Sound switched on, with OpenAL Soft's null back end so no sound card is needed.
class Audio : public testing::Test {
  protected:
    // options.general points at this object while a test runs, so each test has settings of its
    // own and the program's are left unchanged.
    general_settings settings{};
    general_settings *saved = nullptr;

    void SetUp() override {
        // This must be set before audio_init opens a device, because OpenAL Soft picks its back
        // end from it; the 1 replaces a value already in the environment. The null back end still
        // plays in real time, which the tests that sleep depend on.
        setenv("ALSOFT_DRIVERS", "null", 1);
        saved = options.general;
        settings.sound = 1;
        options.general = &settings;
    }
    void TearDown() override {
        // Runs after each test, including those that have already shut the audio down, so a second
        // shutdown has to be harmless. It comes before the saved settings return.
        audio_shutdown();
        options.general = saved;
    }
    // audio_init opens its files by relative name, so it has to run with data/ as the current
    // folder.
    void init_with_game_data() { in_directory(source_path("data"), audio_init); }
};

TEST_F(Audio, SoundOffOpensNothingAndIgnoresEveryCall) {
    // An empty folder: any attempt to open a file or a device would show.
    scratch_dir empty;
    // Sound counts as off in two ways, with no settings at all and with settings whose sound field
    // is 0, and the loop tries both.
    general_settings off{};
    for (general_settings *general : {static_cast<general_settings *>(nullptr), &off}) {
        options.general = general;
        in_directory(empty.path, audio_init);
        EXPECT_FALSE(audio_device_open());
        sound_play(0);
        music_start();
        music_update();
        EXPECT_FALSE(music_is_playing());
        music_fade_out();
        music_update();
        music_stop();
        char chunk[CHUNK_BYTES];
        // With sound off there is no stream to decode, so the buffer gets 0 bytes.
        EXPECT_EQ(music_read_chunk(chunk), 0);
        EXPECT_EQ(sound_source_name(0, 0), 0u);
        audio_shutdown();
    }
}

TEST_F(Audio, GameDataLoadsEveryEffectOntoItsSources) {
    init_with_game_data();
    ASSERT_TRUE(audio_device_open());
    // Indexed by effect id: the first two effects have three sources each and can overlap
    // themselves, while the others have one.
    const int expected_sources[NUM_SOUNDS] = {3, 3, 1, 1, 1, 1, 1, 1, 1};
    for (int id = 0; id < NUM_SOUNDS; id++) {
        SCOPED_TRACE(id);
        EXPECT_EQ(sound_next_source(id), 0);
        for (int i = 0; i < expected_sources[id]; i++) {
            const ALuint source = sound_source_name(id, i);
            ASSERT_NE(source, 0u);
            const ALint buffer = source_int(source, AL_BUFFER);
            ASSERT_NE(buffer, 0);
            ALint size = 0, bits = 0, channels = 0;
            alGetBufferi(buffer, AL_SIZE, &size);
            alGetBufferi(buffer, AL_BITS, &bits);
            alGetBufferi(buffer, AL_CHANNELS, &channels);
            EXPECT_GT(size, 1000);
            EXPECT_EQ(bits, 16);
            EXPECT_EQ(channels, 1);
        }
        // The index just past the last source must give 0, which proves that the effect has no
        // more sources than expected.
        EXPECT_EQ(sound_source_name(id, expected_sources[id]), 0u);
    }
}

// The game plays no effects, so its context asks for no effect sends (each
// voice would otherwise carry the state of the device's default two).
TEST_F(Audio, ContextHasNoEffectSends) {
    init_with_game_data();
    ASSERT_TRUE(audio_device_open());
    // The device is reached through the current context, so audio_init must have made its context
    // current.
    ALCdevice *device = alcGetContextsDevice(alcGetCurrentContext());
    ASSERT_NE(device, nullptr);
    // Starts at a value no device reports, so a query that writes nothing cannot pass for zero
    // sends.
    ALCint sends = -1;
    alcGetIntegerv(device, ALC_MAX_AUXILIARY_SENDS, 1, &sends);
    EXPECT_EQ(sends, 0);
}

TEST_F(Audio, QuickExplosionsTakeSourcesInTurnAndRestartTheOldest) {
    init_with_game_data();
    ALuint sources[3];
    for (int i = 0; i < 3; i++)
        sources[i] = sound_source_name(0, i);
    // The next index after each of four plays: they use sources 0, 1, 2 and then 0 again, so the
    // index wraps to 0 after the third.
    const int next_after[4] = {1, 2, 0, 1};
    for (int play = 0; play < 3; play++) {
        sound_play(0);
        EXPECT_EQ(sound_next_source(0), next_after[play]);
        EXPECT_EQ(source_int(sources[play], AL_SOURCE_STATE), AL_PLAYING);
    }
    // Gives all three sources time to move past sample 0, as a restart shows only as an offset
    // that has dropped.
    sleep_ms(150);
    ALint offset_before[3];
    for (int i = 0; i < 3; i++) {
        offset_before[i] = source_int(sources[i], AL_SAMPLE_OFFSET);
        EXPECT_GT(offset_before[i], 0);
    }
    // The fourth play finds every source busy and takes source 0, the one that started first.
    sound_play(0);
    EXPECT_EQ(sound_next_source(0), next_after[3]);
    EXPECT_EQ(source_int(sources[0], AL_SOURCE_STATE), AL_PLAYING);
    EXPECT_LT(source_int(sources[0], AL_SAMPLE_OFFSET), offset_before[0]);
    // A source that was not chosen must play on undisturbed, so its offset may not fall.
    EXPECT_GE(source_int(sources[1], AL_SAMPLE_OFFSET), offset_before[1]);
}

TEST_F(Audio, SingleSourceEffectRestarts) {
    init_with_game_data();
    sound_play(5); // the level transition lasts long enough to be caught mid-way
    sleep_ms(100);
    const ALuint source = sound_source_name(5, 0);
    const ALint offset = source_int(source, AL_SAMPLE_OFFSET);
    EXPECT_GT(offset, 0);
    sound_play(5);
    // With a single source the next index always wraps back to 0, and a second play can only
    // restart that source.
    EXPECT_EQ(sound_next_source(5), 0);
    EXPECT_LT(source_int(source, AL_SAMPLE_OFFSET), offset);
}

TEST_F(Audio, EffectIdOutsideTheTableIsRefused) {
    init_with_game_data();
    // Nine effects: ids 0 to 8 play, 9 and -1 stop the game with the check's text.
    EXPECT_TRUE(no_fatal_error([] { sound_play(8); }));
    // The expected text is the checked expression itself, so rewording that condition in the audio
    // code means changing it here too.
    EXPECT_EQ(fatal_message_of([] { sound_play(9); }), "id >= 0 && id < NUM_SOUNDS");
    EXPECT_EQ(fatal_message_of([] { sound_play(-1); }), "id >= 0 && id < NUM_SOUNDS");
}

TEST_F(Audio, MusicStartQueuesTwoChunksAtFullGain) {
    init_with_game_data();
    const ALuint source = music_source_name();
    // The music source exists as soon as start-up is done, but nothing is queued on it until the
    // music starts.
    EXPECT_EQ(source_int(source, AL_BUFFERS_QUEUED), 0);
    music_start();
    EXPECT_TRUE(music_is_playing());
    // The position counts what has been decoded, not what has been heard, so it stands at 16384
    // frames as soon as the music starts.
    EXPECT_EQ(music_stream_position(), 2 * FRAMES_PER_STEREO_CHUNK);
    EXPECT_EQ(source_int(source, AL_BUFFERS_QUEUED), 2);
    EXPECT_EQ(source_int(source, AL_SOURCE_STATE), AL_PLAYING);
    EXPECT_FLOAT_EQ(music_gain(), 1.0f);
}

TEST_F(Audio, MusicStartWhilePlayingChangesNothing) {
    init_with_game_data();
    music_start();
    music_fade_out();
    music_update();
    // The first fade tick still leaves the gain at 1, so a second is needed to bring it to 29/30,
    // where a reset by the next start would show.
    music_update();
    const float gain = music_gain();
    const long long position = music_stream_position();
    music_start();
    EXPECT_TRUE(music_is_playing());
    EXPECT_EQ(music_stream_position(), position);
    EXPECT_EQ(source_int(music_source_name(), AL_BUFFERS_QUEUED), 2);
    EXPECT_FLOAT_EQ(music_gain(), gain);
    // The fade carries on: a start during a fade does not cancel it.
    for (int tick = 0; tick < 29; tick++)
        music_update();
    // The 2 ticks before the second start and the 29 after it make the 31 that a whole fade takes.
    EXPECT_FALSE(music_is_playing());
}

TEST_F(Audio, MusicRefillsOneProcessedBufferPerTick) {
    init_with_game_data();
    music_start();
    music_update(); // nothing has played yet
    EXPECT_EQ(music_stream_position(), 2 * FRAMES_PER_STEREO_CHUNK);
    sleep_ms(260); // a chunk lasts 186 ms: the first is done, the second under way
    music_update();
    EXPECT_EQ(music_stream_position(), 3 * FRAMES_PER_STEREO_CHUNK);
    EXPECT_EQ(source_int(music_source_name(), AL_BUFFERS_QUEUED), 2);
    // The buffer refilled a moment ago has not played and the other is still playing, so this tick
    // finds nothing to refill and the position stays put.
    music_update();
    EXPECT_EQ(music_stream_position(), 3 * FRAMES_PER_STEREO_CHUNK);
}

TEST_F(Audio, MusicRunDryRestartsFromWhereTheStreamIs) {
    init_with_game_data();
    music_start();
    sleep_ms(600); // both chunks (372 ms) play out between two ticks
    const ALuint source = music_source_name();
    // Makes sure that the source really ran dry; otherwise the test would only see an ordinary
    // refill.
    ASSERT_EQ(source_int(source, AL_SOURCE_STATE), AL_STOPPED);
    music_update();
    EXPECT_EQ(source_int(source, AL_SOURCE_STATE), AL_PLAYING);
    EXPECT_EQ(source_int(source, AL_BUFFERS_QUEUED), 2);
    EXPECT_EQ(source_int(source, AL_BUFFERS_PROCESSED), 0);
    // Both buffers are refilled within the one update, so the position goes from two chunks to
    // four. The stream is not rewound.
    EXPECT_EQ(music_stream_position(), 4 * FRAMES_PER_STEREO_CHUNK);
}

TEST_F(Audio, FadeReachesSilenceOnTheThirtyFirstTickAndRewinds) {
    init_with_game_data();
    music_start();
    music_fade_out();
    for (int tick = 1; tick <= 30; tick++) {
        music_update();
        // The gain lags one step behind the tick count: tick 1 leaves it at 1, tick 16 gives 0.5
        // and tick 30 gives 1/30, which is still audible.
        EXPECT_NEAR(music_gain(), 1.0f - (tick - 1) / 30.0f, 1e-6f) << tick;
        EXPECT_TRUE(music_is_playing()) << tick;
    }
    // This is the 31st tick, where the gain reaches 0 and the music stops, drops its queue and
    // rewinds.
    music_update();
    EXPECT_FALSE(music_is_playing());
    EXPECT_FLOAT_EQ(music_gain(), 0.0f);
    EXPECT_EQ(music_stream_position(), 0);
    EXPECT_EQ(source_int(music_source_name(), AL_BUFFERS_QUEUED), 0);
    music_update(); // stopped and no longer fading: nothing moves
    EXPECT_FLOAT_EQ(music_gain(), 0.0f);
    EXPECT_EQ(music_stream_position(), 0);

    // A new start must undo what the fade left behind: full gain again, and the first two chunks
    // decoded from the beginning.
    music_start();
    EXPECT_FLOAT_EQ(music_gain(), 1.0f);
    EXPECT_TRUE(music_is_playing());
    EXPECT_EQ(music_stream_position(), 2 * FRAMES_PER_STEREO_CHUNK);
}

TEST_F(Audio, StopRewindsAtOnce) {
    init_with_game_data();
    music_start();
    // Unlike the fade, a stop needs no music_update to take effect; source, queue and position are
    // checked straight after it.
    music_stop();
    EXPECT_FALSE(music_is_playing());
    EXPECT_EQ(music_stream_position(), 0);
    EXPECT_EQ(source_int(music_source_name(), AL_SOURCE_STATE), AL_STOPPED);
    EXPECT_EQ(source_int(music_source_name(), AL_BUFFERS_QUEUED), 0);
}

// Decodes a whole stream the way the game asks for it.
std::string decode_all(const std::string &path) {
    OggVorbis_File file;
    // A file that cannot be opened gives an empty string, which the caller's size check then
    // reports.
    if (ov_fopen(path.c_str(), &file) != 0)
        return "";
    std::string pcm;
    char block[4096];
    int section = 0;
    long got;
    // Asks for little-endian, 16-bit, signed samples. ov_read may return less than a full block,
    // so each piece is appended at its own length; 0 marks the end of the stream and a negative
    // result also ends the loop.
    while ((got = ov_read(&file, block, sizeof block, 0, 2, 1, &section)) > 0)
        pcm.append(block, static_cast<size_t>(got));
    // Also closes the file that ov_fopen opened.
    ov_clear(&file);
    return pcm;
}

TEST_F(Audio, StreamShorterThanAChunkFillsEveryChunkByWrapping) {
    scratch_dir folder;
    make_audio_folder(folder);
    const std::string stream = decode_all(fixture_path("audio/short.ogg"));
    ASSERT_EQ(stream.size(), 3001u * 2); // mono, 16-bit: far less than one chunk
    // The music is never started here, so the direct reads below are the only ones to move the
    // stream on from 0.
    in_directory(folder.path, audio_init);

    std::vector<char> chunk(CHUNK_BYTES);
    // The place in the decoded stream where the next byte should come from. It carries over from
    // chunk to chunk, so a gap or a repeat between two chunks would show as well.
    size_t expected_at = 0;
    for (int n = 1; n <= 3; n++) {
        // The stream is 6002 bytes, so the first chunk holds five full passes (30010 bytes) and
        // 2758 bytes of a sixth. The position is then 1379 frames, at 2 bytes per mono frame.
        ASSERT_EQ(music_read_chunk(chunk.data()), 32768);
        for (size_t i = 0; i < chunk.size(); i++) {
            if (chunk[i] != stream[expected_at]) {
                ADD_FAILURE() << "chunk " << n << " differs at byte " << i;
                // One report per chunk is enough, as a single shift would make nearly all the
                // later bytes differ too.
                break;
            }
            expected_at = (expected_at + 1) % stream.size();
        }
        EXPECT_EQ(music_stream_position(), static_cast<long long>(expected_at / 2)) << n;
    }
}

TEST_F(Audio, MonoStreamPlaysAsMono) {
    scratch_dir folder;
    make_audio_folder(folder);
    in_directory(folder.path, audio_init);
    music_start();
    ALint buffer = 0;
    ALuint queued[2];
    // Only processed buffers can be unqueued, and stopping the source marks all the queued ones as
    // processed.
    alSourceStop(music_source_name());
    alSourceUnqueueBuffers(music_source_name(), 2, queued);
    // Buffers come off in the order they were queued, so this is the first chunk.
    buffer = static_cast<ALint>(queued[0]);
    ALint channels = 0, frequency = 0, size = 0;
    alGetBufferi(buffer, AL_CHANNELS, &channels);
    alGetBufferi(buffer, AL_FREQUENCY, &frequency);
    alGetBufferi(buffer, AL_SIZE, &size);
    EXPECT_EQ(channels, 1);
    EXPECT_EQ(frequency, 22050);
    // The chunk size in bytes is the same as for stereo, so a mono chunk holds 16384 frames, twice
    // as many.
    EXPECT_EQ(size, 32768);
}

struct wav_case {
    int bits;
    int channels;
};

class AudioWavFormat : public Audio, public testing::WithParamInterface<wav_case> {};

TEST_P(AudioWavFormat, UploadsWithItsSampleSizeAndChannels) {
    scratch_dir folder;
    make_audio_folder(folder);
    // Replaces one file of the good folder before audio_init reads it; effect 3 is the one that
    // plays shot-2.wav.
    write_file(folder.file("shot-2.wav"),
               wav_bytes(1, GetParam().bits, GetParam().channels, 11025));
    in_directory(folder.path, audio_init);
    const ALint buffer = source_int(sound_source_name(3, 0), AL_BUFFER);
    ALint bits = 0, channels = 0, frequency = 0;
    alGetBufferi(buffer, AL_BITS, &bits);
    alGetBufferi(buffer, AL_CHANNELS, &channels);
    alGetBufferi(buffer, AL_FREQUENCY, &frequency);
    EXPECT_EQ(bits, GetParam().bits);
    EXPECT_EQ(channels, GetParam().channels);
    EXPECT_EQ(frequency, 11025);
}

INSTANTIATE_TEST_SUITE_P(Formats, AudioWavFormat,
                         testing::Values(wav_case{8, 1}, wav_case{8, 2}, wav_case{16, 1},
                                         wav_case{16, 2}));

// One way for start-up to fail: a single bad or absent file, with the exact message it must end
// with.
struct failure_case {
    const char *file;     // replaced in an otherwise good folder
    const char *contents; // nullptr removes the file; "float32", "pcm32", "quad" write such a WAV
    const char *message;
};

// Turns a keyword into file contents: WAV files with format tag 3 (float) or 1 (PCM) in layouts
// the game refuses, or the empty Ogg fixture. Any other text is written out as it stands, which
// makes a file that is not audio at all.
std::string failure_contents(const char *kind) {
    const std::string k = kind;
    if (k == "float32")
        return wav_bytes(3, 32, 1, 22050);
    if (k == "pcm32")
        return wav_bytes(1, 32, 1, 22050);
    if (k == "quad")
        return wav_bytes(1, 16, 4, 22050);
    if (k == "empty-ogg")
        return read_file(fixture_path("audio/empty.ogg"));
    return k;
}

class AudioStartFailure : public Audio, public testing::WithParamInterface<failure_case> {};

TEST_P(AudioStartFailure, EndsWithItsMessage) {
    scratch_dir folder;
    make_audio_folder(folder);
    const failure_case &c = GetParam();
    if (c.contents)
        write_file(folder.file(c.file), failure_contents(c.contents));
    else
        std::remove(folder.file(c.file).c_str());
    // The message must match in full, so a failure that happens earlier or for another reason does
    // not pass.
    EXPECT_EQ(fatal_message_of([&] { in_directory(folder.path, audio_init); }), c.message);
    // Whatever start-up had made is released, so the audio can start again.
    audio_shutdown();
    EXPECT_FALSE(audio_device_open());
    // A second start in the same process, now with good files, shows that the failed one left
    // nothing in its way.
    init_with_game_data();
    EXPECT_TRUE(audio_device_open());
}

// For the music, an absent file and an undecodable one have different messages. An effect gives
// the same message for both, and a separate one when the WAV can be read but has an unsupported
// sample format or channel count.
INSTANTIATE_TEST_SUITE_P(
    Cases, AudioStartFailure,
    testing::Values(failure_case{"virus.ogg", nullptr, "failed to open virus.ogg"},
                    failure_case{"virus.ogg", "not an ogg stream", "failed to open ogg stream"},
                    failure_case{"virus.ogg", "empty-ogg", "failed to open ogg stream"},
                    failure_case{"powerup-2.wav", nullptr, "failed to load powerup-2.wav"},
                    failure_case{"shot-3.wav", "RIFF garbage", "failed to load shot-3.wav"},
                    failure_case{"explosion-1.wav", "float32", "unknown wav format"},
                    failure_case{"menu-selection.wav", "pcm32", "unknown wav format"},
                    failure_case{"shot-1.wav", "quad", "unknown wav format"}));

} // namespace
