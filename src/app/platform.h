// The SDL platform under the game: the window and its video mode, the clock,
// events turned into the game's input, the pad, the mouse cursor, and
// the keys that work everywhere (Alt+Enter for full screen, F12 for a
// screenshot).
#pragma once

#include <cstdint>

struct input_event;

// Initialises SDL's video (and audio, when there is a driver for it) and
// takes the first pad; fatal when video cannot start.
void platform_sdl_init();
// Whether the window has a depth and a 1-bit stencil buffer (it has, unless
// told otherwise); a window already open is closed, and the next video mode
// opens it anew with its new context.
void platform_sdl_window_depth(bool wanted);
// Installs the window's video mode and SDL's clock for the layers below.
// The first video mode opens the window and its OpenGL context (with GLEW's
// entry points); later ones change it in place, the context and every
// OpenGL object staying as they are.
void platform_sdl_install();
// Takes the next pending event as the game's input; 0 when none is left.
// Events the game does not use are skipped; a change of the window's size
// is taken at once (screen_width, screen_height and the projection follow).
int platform_sdl_poll_event(input_event *event);
uint32_t platform_sdl_ticks();
void platform_sdl_delay(uint32_t ms);
// Reads the pad's axes (at most max; see gamepad_read_axes); the number
// read, 0 without a pad.
int platform_sdl_read_pad_axes(int16_t *axes, int max);
// Shows the frame drawn: takes a screenshot first when one was asked for.
void platform_sdl_swap_buffers();
// Shows or hides the mouse pointer over the window (nothing without a window).
void platform_show_cursor(bool shown);
// The window's pointer from the picture's alpha channel.
void platform_set_cursor_from_png(const char *path);
// Closes the window, the pad and SDL, once a screenshot still being
// written is done.
void platform_sdl_quit();
