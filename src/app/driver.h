// Runs the real game, start-up, state tables and all, pass by pass without
// the wall clock: input is scripted, the clock advances exactly as many ticks
// as asked, and after any pass the caller can read the game's records. Used
// by tests, the demo recorder, the balance tool and the benchmarks.
#pragma once

#include <cstdint>

struct image;
struct options_record;

// Whether the driven game has a window to draw in (which needs an X display)
// or runs headless: every module's data, no window, no OpenGL, no SDL.
enum driver_mode : int { DRIVER_WINDOW, DRIVER_HEADLESS };

// Starts the game from root (the folder that holds data/) with the given
// options (the options file is neither read nor written), or with keyboard
// controls at 800 x 600 in a window when options is null.
void driver_start(const char *root, const options_record *options, driver_mode mode);
void driver_stop();

// Input delivered with the next pass.
void driver_key_down(int key);
void driver_key_up(int key);
// A key that goes down and comes up in separate passes: one key_pressed.
void driver_tap_key(int key);
void driver_mouse_motion(int x, int y);
void driver_mouse_button(int down, int x, int y);
void driver_set_pad_axes(const int16_t *axes, int count);
// A pad's button going down or up, as the key it acts as (INPUT_PAD_BUTTON_DOWN).
void driver_pad_button(int key, int down);
// The window loses the focus, as when another window takes it.
void driver_focus_lost();
// Drops the input not yet delivered and lets go of every key, button and pad
// direction, as at start-up: what one script held does not reach the next.
void driver_forget_input();

// Whether the input comes from the platform itself, SDL's events and pads
// (on), or from the script (off, the default); the clock stays the script's
// either way. Refused headless.
void driver_take_platform_input(int on);
// Whether passes draw (and swap) their frame; off by default for speed, and
// refused headless.
void driver_set_drawing(int on);
// Whether each drawn frame is kept, read back just before its swap; off by default.
void driver_set_capture(int on);
// The last frame kept (top row first, window size), or null before the first.
const image *driver_frame();
// One pass of the main loop that runs ticks ticks (1 to 5).
void driver_pass(int ticks);
// A pass at the moment fraction (0 to under 1) of the way from the last tick
// to the next: with smooth motion it runs no tick and draws the world between
// the last two; without, it is an ordinary pass of one tick.
void driver_pass_between(float fraction);
// count passes of one tick each.
void driver_run_ticks(int count);
// Saves the last kept frame (see driver_set_capture) as a PNG; false when no
// frame was kept or the file cannot be written.
bool driver_save_frame(const char *path);
