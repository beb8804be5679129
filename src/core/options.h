// The player's persisted choices (control type, key and pad mapping, display
// mode, window size, water detail, music and effects volume, smooth motion,
// render scale, pausing when the window loses the focus, the pad's rumble) and
// "options.txt", read at start-up and written at exit through one table of
// keys.
#pragma once

#include <cstdint>
#include <string>

struct general_settings;

constexpr int NUM_CONTROLS = 8;
// The pad_sticks value of a control without a pad direction.
constexpr int32_t NO_PAD_BIT = -1;
// The pad_keysyms value of a control without a key ("NONE").
constexpr int32_t NO_KEYSYM = 0;

enum control_type_value : int32_t {
    CONTROL_KEYBOARD = 0,
    CONTROL_KEYBOARD_MOUSE = 1,
    CONTROL_DUAL_ANALOG = 2,
};

struct options_record {
    general_settings *general; // filled by the settings loader, not persisted
    int32_t control_type;
    int32_t pad_keysyms[NUM_CONTROLS]; // key symbol of each control bit
    int32_t pad_sticks[NUM_CONTROLS];  // pad bit of each control bit
    int32_t fullscreen_enabled;
    // The size the full screen draws at: an index into resolutions, or
    // RESOLUTION_SCREEN_MODE.
    int32_t resolution;
    int32_t water_detail; // 0 low, 1 medium, 2 high
    // With RESOLUTION_SCREEN_MODE the mode the full screen asks for (0 x 0:
    // the desktop's own size), otherwise the classic mode's own size.
    int32_t mode_width, mode_height;
    int32_t music_volume, effects_volume; // 0 (silent) to MAX_VOLUME
    int32_t smooth_motion; // nonzero: frames drawn between the ticks as well
    // The share of the window's size the 3-D scene is drawn at, in percent
    // (RENDER_SCALE_PERCENTS), or RENDER_SCALE_AUTO.
    int32_t render_scale;
    // The window's size in the desktop's units, as the player left it; 0 x 0
    // (a file from before windows could be resized): the resolution's size.
    int32_t window_width, window_height;
    int32_t pause_when_unfocused; // nonzero: a game in play pauses when the window loses the focus
    int32_t save_replays;  // nonzero: every game is kept as a replay
    int32_t pad_rumble; // nonzero: the pad rumbles when the ship is lost
};

// The render scale that follows the frame rate; the fixed ones, largest first.
constexpr int32_t RENDER_SCALE_AUTO = 0;
constexpr int NUM_RENDER_SCALE_PERCENTS = 3;
constexpr int32_t RENDER_SCALE_PERCENTS[NUM_RENDER_SCALE_PERCENTS] = {100, 75, 50};

// A resolution that is none of the classic three: the mode named by
// mode_width and mode_height, one the screen offers.
constexpr int32_t RESOLUTION_SCREEN_MODE = -1;
// Volumes run from 0, silent, to this, the full level; each step is 3 dB.
constexpr int32_t MAX_VOLUME = 10;

struct resolution_size {
    int width, height;
};

constexpr int NUM_RESOLUTIONS = 3;
constexpr resolution_size resolutions[NUM_RESOLUTIONS] = {{640, 480}, {800, 600}, {1024, 768}};

extern options_record options;

// Reads the file into the record; 1 if the file was opened, 0 (record untouched) if not.
// A line without a value, or whose value is not a number in the range of an
// int, is skipped; fields whose keys the file lacks are left as they are.
int options_read(options_record *record, const char *path);
// Start-up: the defaults, the file's values over them (a key the file lacks,
// or a value the game cannot use, keeps its default), then every key and pad
// direction bound to one control at most, the file's choices before the
// defaults.
void options_load(options_record *record, const char *path);
// Writes every key in table order through a new file renamed over the old
// one, so a stop midway never loses the file. Returns the empty string, or
// why the file could not be written (naming it and the system's error).
[[nodiscard]] std::string options_write(const options_record *record, const char *path);
void options_set_defaults(options_record *record);
// Replaces values no part of the game can use (a resolution outside 0..2
// other than RESOLUTION_SCREEN_MODE, a control type or water detail outside
// 0..2, a key symbol outside 0..322, a pad bit outside 0..13 other than
// NO_PAD_BIT, a mode or window size below 0 or beyond 16384, a volume
// outside 0..10, smooth motion, pausing when unfocused, saving replays or
// the pad's rumble other than 0 or 1, a render scale other than Auto, 100,
// 75 or 50) with their defaults, so a hand-edited file
// cannot crash the game.
void options_sanitize(options_record *record);
// Binds control i to a key, or to a pad direction; any other control that had
// it loses it (NO_KEYSYM, NO_PAD_BIT), so each belongs to one control at most.
void options_bind_key(options_record *record, int i, int32_t key);
void options_bind_pad(options_record *record, int i, int32_t bit);
