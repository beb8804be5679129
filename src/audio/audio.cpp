// Sound effects and streamed music through OpenAL. Each effect is a WAV file
// decoded by SDL's loader into one buffer, shared by a fixed set of sources
// used round-robin, so a new explosion cuts off the oldest one. The music is
// an Ogg Vorbis stream decoded 32768 bytes at a time into two queued buffers;
// music_update refills one per tick and the decoder wraps to the top of the
// piece at its end, so the music loops without a gap. Everything is created
// at start-up: playing and streaming allocate nothing.
#include "audio/audio.h"

#include "core/options.h"
#include "core/settings.h"
#include "util/fatal.h"

#include <AL/al.h>
#include <AL/alc.h>
#include <AL/alext.h>
#include <SDL.h>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <vorbis/vorbisfile.h>

namespace {

constexpr int MAX_SOURCES_PER_SOUND = 32;
constexpr int NUM_MUSIC_BUFFERS = 2;
constexpr const char *MUSIC_FILE = "virus.ogg";

struct sound_file {
    const char *name;
    int sources;
};

// Explosions get three sources so overlapping kills are all heard.
constexpr std::array<sound_file, NUM_SOUNDS> sound_table = {{
    {"explosion-1.wav", 3},
    {"explosion-2.wav", 3},
    {"shot-1.wav", 1},
    {"shot-2.wav", 1},
    {"shot-3.wav", 1},
    {"level-transition.wav", 1},
    {"powerup-1.wav", 1},
    {"powerup-2.wav", 1},
    {"menu-selection.wav", 1},
}};

struct sound_slot {
    ALuint buffer;
    int num_sources;
    int next_source;
    std::array<ALuint, MAX_SOURCES_PER_SOUND> sources;
};

ALCdevice *device;
ALCcontext *context;
// Set once start-up has completed; every operation but shutdown checks it.
bool ready;

std::array<sound_slot, NUM_SOUNDS> slots;
bool effect_buffers_made;

OggVorbis_File music_stream;
bool music_stream_open;
ALenum music_format;
long music_rate;
ALuint music_source;
bool music_source_made;
std::array<ALuint, NUM_MUSIC_BUFFERS> music_buffers;
bool music_buffers_made;
// One chunk buffer for starting and one for refills, so neither is allocated per tick.
char start_chunk[MUSIC_CHUNK_BYTES];
char refill_chunk[MUSIC_CHUNK_BYTES];

int music_playing;
int music_fading;
int fade_ticks;

constexpr int FULL_VOLUME = 10;
constexpr float VOLUME_STEP_DB = 3.f;
int music_volume = FULL_VOLUME;
int effects_volume = FULL_VOLUME;
// What the fade leaves of the music's volume: 1 until a fade starts, 0 after it.
float fade_factor = 1.f;

void apply_music_gain() {
    alSourcef(music_source, AL_GAIN, fade_factor * audio_volume_gain(music_volume));
}

void apply_effects_gain() {
    const float gain = audio_volume_gain(effects_volume);
    for (sound_slot &slot : slots)
        for (int i = 0; i < slot.num_sources; i++)
            alSourcef(slot.sources[i], AL_GAIN, gain);
}

bool sound_enabled() {
    return options.general && options.general->sound == 1;
}

void al_clear_errors() {
    alGetError();
}

// Reads and clears the OpenAL error state.
bool al_failed() {
    return alGetError() != AL_NO_ERROR;
}

uint32_t read_le(const unsigned char *bytes, int count) {
    uint32_t value = 0;
    for (int i = count - 1; i >= 0; i--)
        value = (value << 8) | bytes[i];
    return value;
}

// SDL's loader refuses 32-bit and floating-point WAV files outright. Telling
// those apart from missing or broken files lets the message name the cause.
bool wav_has_unplayable_samples(const char *name) {
    FILE *file = std::fopen(name, "rb");
    if (!file)
        return false;
    bool unplayable = false;
    unsigned char header[12];
    if (std::fread(header, 1, sizeof header, file) == sizeof header &&
        std::memcmp(header, "RIFF", 4) == 0 && std::memcmp(header + 8, "WAVE", 4) == 0) {
        unsigned char chunk[8];
        while (std::fread(chunk, 1, sizeof chunk, file) == sizeof chunk) {
            const uint32_t size = read_le(chunk + 4, 4);
            if (std::memcmp(chunk, "fmt ", 4) == 0) {
                constexpr int IEEE_FLOAT_TAG = 3;
                unsigned char fmt[16];
                if (size >= sizeof fmt && std::fread(fmt, 1, sizeof fmt, file) == sizeof fmt)
                    unplayable = read_le(fmt, 2) == IEEE_FLOAT_TAG || read_le(fmt + 14, 2) > 16;
                break;
            }
            if (std::fseek(file, static_cast<long>(size + (size & 1)), SEEK_CUR) != 0)
                break;
        }
    }
    std::fclose(file);
    return unplayable;
}

// OpenAL takes 8-bit samples unsigned and 16-bit samples signed: flip the
// sign bit of the other two kinds so they play as recorded.
void convert_sign(Uint16 sdl_format, Uint8 *data, Uint32 length) {
    if (sdl_format == AUDIO_S8) {
        for (Uint32 i = 0; i < length; i++)
            data[i] ^= 0x80;
    } else if (sdl_format == AUDIO_U16LSB) {
        for (Uint32 i = 1; i < length; i += 2)
            data[i] ^= 0x80;
    }
}

// AL_NONE for sample formats or channel counts OpenAL cannot take as they are.
ALenum wav_al_format(Uint16 sdl_format, int channels) {
    if (channels != 1 && channels != 2)
        return AL_NONE;
    const bool stereo = channels == 2;
    switch (sdl_format) {
    case AUDIO_U8:
    case AUDIO_S8:
        return stereo ? AL_FORMAT_STEREO8 : AL_FORMAT_MONO8;
    case AUDIO_U16LSB:
    case AUDIO_S16LSB:
        return stereo ? AL_FORMAT_STEREO16 : AL_FORMAT_MONO16;
    default:
        return AL_NONE;
    }
}

void load_effect(int id) {
    const sound_file &file = sound_table[id];
    sound_slot &slot = slots[id];
    SDL_AudioSpec format_info;
    Uint8 *data = nullptr;
    Uint32 length = 0;
    if (!SDL_LoadWAV(file.name, &format_info, &data, &length)) {
        if (wav_has_unplayable_samples(file.name))
            fatal_error("unknown wav format");
        fatal_error("failed to load %s", file.name);
    }
    const ALenum format = wav_al_format(format_info.format, format_info.channels);
    if (format == AL_NONE) {
        SDL_FreeWAV(data);
        fatal_error("unknown wav format");
    }
    convert_sign(format_info.format, data, length);
    alBufferData(slot.buffer, format, data, static_cast<ALsizei>(length), format_info.freq);
    const bool upload_failed = al_failed();
    SDL_FreeWAV(data);
    if (upload_failed)
        fatal_error("failed to initialize buffer");

    alGenSources(file.sources, slot.sources.data());
    if (al_failed())
        fatal_error("failed to create sources");
    slot.num_sources = file.sources;
    slot.next_source = 0;
    for (int i = 0; i < slot.num_sources; i++) {
        alSourcei(slot.sources[i], AL_BUFFER, static_cast<ALint>(slot.buffer));
        if (al_failed())
            fatal_error("failed to attach source");
    }
}

void open_music_stream() {
    FILE *file = std::fopen(MUSIC_FILE, "rb");
    if (!file)
        fatal_error("failed to open %s", MUSIC_FILE);
    if (ov_open(file, &music_stream, nullptr, 0) < 0) {
        std::fclose(file);
        fatal_error("failed to open ogg stream");
    }
    music_stream_open = true; // the decoder owns the file from here on
    const vorbis_info *info = ov_info(&music_stream, -1);
    // More than two channels would play as garbled stereo, and a stream
    // without samples would keep the chunk reader wrapping for ever.
    if (!info || info->channels < 1 || info->channels > 2 || ov_pcm_total(&music_stream, -1) <= 0)
        fatal_error("failed to open ogg stream");
    music_format = info->channels == 1 ? AL_FORMAT_MONO16 : AL_FORMAT_STEREO16;
    music_rate = info->rate;
}

void music_rewind() {
    ov_raw_seek(&music_stream, 0);
}

void music_upload_and_queue(ALuint buffer, const char *chunk) {
    alBufferData(buffer, music_format, chunk, MUSIC_CHUNK_BYTES, static_cast<ALsizei>(music_rate));
    if (al_failed())
        fatal_error("buffer data failed");
    alSourceQueueBuffers(music_source, 1, &buffer);
    if (al_failed())
        fatal_error("queue buffers failed");
}

// Fills both buffers from the stream's current position and plays them.
void music_queue_and_play() {
    for (ALuint buffer : music_buffers) {
        music_read_chunk(start_chunk);
        music_upload_and_queue(buffer, start_chunk);
    }
    alSourcePlay(music_source);
    if (al_failed())
        fatal_error("source play failed");
}

void music_unqueue_all() {
    ALint queued = 0;
    alGetSourcei(music_source, AL_BUFFERS_QUEUED, &queued);
    for (; queued > 0; queued--) {
        ALuint buffer = 0;
        alSourceUnqueueBuffers(music_source, 1, &buffer);
    }
    al_clear_errors();
}

} // namespace

void audio_init() {
    if (!sound_enabled())
        return;
    device = alcOpenDevice(nullptr);
    if (!device)
        fatal_error("alcOpenDevice failed");
    // No effect sends: the game uses none, and each of OpenAL's 256 voices
    // would otherwise carry the state of two.
    const ALCint attributes[] = {ALC_MAX_AUXILIARY_SENDS, 0, 0};
    context = alcCreateContext(device, attributes);
    if (!context)
        fatal_error("alcCreateContext failed");
    alcMakeContextCurrent(context);
    al_clear_errors();

    open_music_stream();

    alGenBuffers(NUM_MUSIC_BUFFERS, music_buffers.data());
    if (al_failed())
        fatal_error("failed to create buffers");
    music_buffers_made = true;
    alGenSources(1, &music_source);
    if (al_failed())
        fatal_error("failed to create source");
    music_source_made = true;
    music_playing = 0;
    music_fading = 0;

    std::array<ALuint, NUM_SOUNDS> buffers;
    alGenBuffers(NUM_SOUNDS, buffers.data());
    if (al_failed())
        fatal_error("alGenBuffers failed");
    for (int id = 0; id < NUM_SOUNDS; id++)
        slots[id].buffer = buffers[id];
    effect_buffers_made = true;
    for (int id = 0; id < NUM_SOUNDS; id++)
        load_effect(id);
    apply_effects_gain();
    al_clear_errors();
    ready = true;
}

void audio_shutdown() {
    if (music_source_made) {
        alSourceStop(music_source);
        alDeleteSources(1, &music_source);
    }
    if (music_buffers_made)
        alDeleteBuffers(NUM_MUSIC_BUFFERS, music_buffers.data());
    for (sound_slot &slot : slots) {
        for (int i = 0; i < slot.num_sources; i++)
            alSourceStop(slot.sources[i]);
        if (slot.num_sources > 0)
            alDeleteSources(slot.num_sources, slot.sources.data());
    }
    if (effect_buffers_made) {
        for (sound_slot &slot : slots)
            alDeleteBuffers(1, &slot.buffer);
    }
    if (context) {
        alcMakeContextCurrent(nullptr);
        alcDestroyContext(context);
    }
    if (device)
        alcCloseDevice(device);
    if (music_stream_open)
        ov_clear(&music_stream);

    device = nullptr;
    context = nullptr;
    ready = false;
    slots = {};
    effect_buffers_made = false;
    music_stream_open = false;
    music_source = 0;
    music_source_made = false;
    music_buffers = {};
    music_buffers_made = false;
    music_playing = 0;
    music_fading = 0;
    fade_ticks = 0;
    music_volume = FULL_VOLUME;
    effects_volume = FULL_VOLUME;
    fade_factor = 1.f;
}

void sound_play(int id) {
    if (!ready)
        return;
    GAME_ASSERT(id >= 0 && id < NUM_SOUNDS);
    sound_slot &slot = slots[id];
    const ALuint source = slot.sources[slot.next_source];
    slot.next_source++;
    if (slot.next_source == slot.num_sources)
        slot.next_source = 0;
    alSourceStop(source);
    alSourceRewind(source);
    alSourcePlay(source);
}

int music_read_chunk(char *chunk) {
    if (!ready)
        return 0;
    int filled = 0;
    bool just_rewound = false;
    while (filled < MUSIC_CHUNK_BYTES) {
        int section = 0;
        const long got =
            ov_read(&music_stream, chunk + filled, MUSIC_CHUNK_BYTES - filled, 0, 2, 1, &section);
        if (got < 0)
            fatal_error("ov_read failed");
        if (got == 0) {
            // Nothing right after a rewind means the stream cannot be read
            // again: stop rather than spin here for ever.
            if (just_rewound)
                fatal_error("ov_read failed");
            music_rewind();
            just_rewound = true;
            continue;
        }
        filled += static_cast<int>(got);
        just_rewound = false;
    }
    return filled;
}

void music_start() {
    if (!ready || music_playing)
        return;
    al_clear_errors(); // effects check no errors: drop any they left before testing ours
    fade_factor = 1.f;
    apply_music_gain();
    music_queue_and_play();
    music_playing = 1;
    music_fading = 0;
}

void music_stop() {
    if (!ready)
        return;
    alSourceStop(music_source);
    music_unqueue_all();
    music_fading = 0;
    music_playing = 0;
    music_rewind();
}

void music_fade_out() {
    if (!ready)
        return;
    music_fading = 1;
    fade_ticks = 0;
}

void music_update() {
    if (!ready)
        return;
    al_clear_errors(); // effects check no errors: drop any they left before testing ours
    if (music_fading) {
        fade_factor = 1.0f - static_cast<float>(fade_ticks) / static_cast<float>(MUSIC_FADE_STEPS);
        apply_music_gain();
        fade_ticks++;
        if (fade_ticks > MUSIC_FADE_STEPS)
            music_stop();
    }
    if (!music_playing)
        return;

    ALint state = AL_PLAYING;
    alGetSourcei(music_source, AL_SOURCE_STATE, &state);
    if (state == AL_STOPPED) {
        // Both buffers ran dry because the ticks stalled (a slow frame or a
        // display mode change): start the queue again from where the stream is.
        music_unqueue_all();
        music_queue_and_play();
        return;
    }
    ALint processed = 0;
    alGetSourcei(music_source, AL_BUFFERS_PROCESSED, &processed);
    if (processed < 1)
        return;
    music_read_chunk(refill_chunk);
    ALuint buffer = 0;
    alSourceUnqueueBuffers(music_source, 1, &buffer);
    if (al_failed() || buffer == 0)
        return; // nothing came off the queue, so nothing is lost
    music_upload_and_queue(buffer, refill_chunk);
}

void audio_set_volumes(int music, int effects) {
    music_volume = music;
    effects_volume = effects;
    if (!ready)
        return;
    apply_music_gain();
    apply_effects_gain();
    al_clear_errors();
}

float audio_volume_gain(int volume) {
    if (volume <= 0)
        return 0.f;
    if (volume >= FULL_VOLUME)
        return 1.f;
    return std::pow(10.f, -VOLUME_STEP_DB * static_cast<float>(FULL_VOLUME - volume) / 20.f);
}

bool audio_device_open() {
    return device != nullptr;
}

int sound_next_source(int id) {
    return ready ? slots[id].next_source : 0;
}

unsigned sound_source_name(int id, int index) {
    return ready && index < slots[id].num_sources ? slots[id].sources[index] : 0;
}

unsigned music_source_name() {
    return ready ? music_source : 0;
}

bool music_is_playing() {
    return music_playing != 0;
}

float music_gain() {
    if (!ready)
        return 1.0f;
    ALfloat gain = 1.0f;
    alGetSourcef(music_source, AL_GAIN, &gain);
    return gain;
}

long long music_stream_position() {
    return music_stream_open ? static_cast<long long>(ov_pcm_tell(&music_stream)) : 0;
}
