// Frames between ticks come as fast as the display shows them: the driver
// paces the swaps where it waits for the display (a swap interval of 1), and
// where it does not, the loop keeps to at most 60 frames a second by sleeping
// out the rest of each frame's sixtieth of a second, never by busy waiting.
#pragma once

#include <cstdint>

constexpr double FRAME_PACER_PERIOD_MS = 1000.0 / 60.0;

// Starts afresh: the next frame may come at once. driver_paces: the display's
// driver was asked for, and granted, swaps that wait for the display.
void frame_pacer_reset(bool driver_paces);
// A frame was swapped: it started at frame_start and the swap took swap_ms.
// Returns how long to sleep before the next frame, in milliseconds (0 when
// the driver paces the swaps, or the frame already took its sixtieth).
uint32_t frame_pacer_after_swap(uint32_t frame_start, uint32_t now, uint32_t swap_ms);
// Whether the loop currently trusts the driver's pacing.
bool frame_pacer_driver_paces();
