// The SDL platform under the game: the window and its video mode, the clock,
// events turned into the game's input, the joystick, and the mouse cursor.
#pragma once

#include <cstdint>

struct input_event;

// Initialises SDL's video (and audio, when there is a driver for it) and opens
// the first joystick; fatal when video cannot start.
void platform_sdl_init();
// Installs the window's video mode and SDL's clock for the layers below.
void platform_sdl_install();
// Takes the next pending event as the game's input; 0 when none is left.
// Events the game does not use are skipped.
int platform_sdl_poll_event(input_event *event);
uint32_t platform_sdl_ticks();
void platform_sdl_delay(uint32_t ms);
// Reads the joystick's axes (at most max); the number read, 0 without a joystick.
int platform_sdl_read_pad_axes(int16_t *axes, int max);
void platform_sdl_swap_buffers();
// Shows or hides the mouse pointer over the window (nothing without a window).
void platform_show_cursor(bool shown);
// The window's pointer from the picture's alpha channel.
void platform_set_cursor_from_png(const char *path);
// Closes the joystick and SDL.
void platform_sdl_quit();
