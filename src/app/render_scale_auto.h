// The Auto render scale: measures the frames the game draws and steps the
// scale of the 3-D scene so that a frame fits in the display's refresh
// period. It starts at 100 % and stays there wherever that already holds the
// rate; otherwise it steps between 100 % and 50 %, and below 50 % (down to a
// third) only where 50 % cannot hold 30 frames a second. Changes come at
// most once a second, and a step up is tried only when the frames measured
// so far predict that it fits with room to spare, so a steady scene settles
// on one scale instead of pumping between two.
#pragma once

#include <cstdint>

// Starts afresh at 100 %, for frames that should fit in period_ms.
void render_scale_auto_reset(double period_ms);
// A frame drawn at the given scale took work_ms of the loop's time (ticks,
// drawing and swap, without the sleeps), ending at now_ms on the real clock.
// Frames drawn while the game still loads are not reported.
void render_scale_auto_frame(float scale, double work_ms, double now_ms);
// The scale for the next frame.
float render_scale_auto_scale();
// How many times the scale has changed since the reset.
int render_scale_auto_changes();
