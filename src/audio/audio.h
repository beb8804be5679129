// Sound effects and streamed music. Nine short WAV effects play on a few
// pre-made sources each; "virus.ogg" streams through two queued buffers that
// music_update refills once per tick, looping for ever. With the "sound"
// switch off no device is opened and every call returns at once.
#pragma once

// Effect ids, the rows of the sound table.
constexpr int SOUND_EXPLOSION_FOE = 0;
constexpr int SOUND_EXPLOSION_SHIP = 1;
constexpr int SOUND_SHOT = 2;
constexpr int SOUND_POWER_SHOT = 3;
constexpr int SOUND_FURTHER_SHOT = 4;
constexpr int SOUND_LEVEL_TRANSITION = 5;
constexpr int SOUND_POWERUP = 6;
constexpr int SOUND_EXTRA_SHIP = 7;
constexpr int SOUND_MENU_SELECTION = 8;
constexpr int NUM_SOUNDS = 9;

// Bytes of 16-bit PCM decoded into one music buffer at a time.
constexpr int MUSIC_CHUNK_BYTES = 32768;
// The fade steps the gain down by 1/30 per tick: 31 ticks from 1 to 0.
constexpr int MUSIC_FADE_STEPS = 30;

// Opens the device and loads every effect and the music stream from the
// current folder (the data folder); any failure is fatal.
void audio_init();
// Releases whatever audio_init created; safe after a failed start-up.
void audio_shutdown();
// Plays effect id (0 to 8) from its start on the effect's next source.
void sound_play(int id);
// Starts the music from the stream's current position unless it is playing.
void music_start();
// Stops the music at once and rewinds the stream to the top of the piece.
void music_stop();
// Starts a fade to silence over 31 ticks that ends in music_stop.
void music_fade_out();
// Once per tick: advances a fade and refills at most one music buffer.
void music_update();
// The player's volumes, 0 (silent) to 10 (full, the level the sounds were
// made at), each step 3 dB: heard at once, on the music as it plays (a fade
// included) and on every effect. Both are 10 until set.
void audio_set_volumes(int music_volume, int effects_volume);
// The gain of a volume: 1 at 10, 3 dB less for each step below, 0 at 0.
float audio_volume_gain(int volume);
// Fills chunk with exactly MUSIC_CHUNK_BYTES of PCM from the stream, wrapping
// to its start at the end; returns the byte count (0 while sound is off).
int music_read_chunk(char *chunk);

// What tests look at; the game itself needs none of these.
bool audio_device_open();
// Index of the source the next sound_play(id) uses.
int sound_next_source(int id);
// OpenAL name of source index of effect id (0 when not created).
unsigned sound_source_name(int id, int index);
unsigned music_source_name();
bool music_is_playing();
// Gain of the music source (1 when sound is off): the music volume's gain
// times the fade's.
float music_gain();
// Position of the music stream in sample frames from its start.
long long music_stream_position();
