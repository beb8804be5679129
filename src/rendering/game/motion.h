// Smooth motion: frames drawn between two ticks show everything that moves
// where it is at that moment. Before each tick the world as it stands is
// noted; a frame at a fraction of the next tick moves every object (ship,
// foes, shots, homing missiles and the heads of their trails, beams, bombs,
// power-ups, particles, explosions, floating texts, the camera, the
// backdrop's turn, the tube's twist and the bubbles) between its place at
// the tick before and at the last tick, draws, and puts it back: the ticks
// never see it. What counts in whole ticks (an explosion's frame, a flash)
// keeps its tick steps, and an object that appeared, or jumped further than
// it can move in a tick (a new ship, a new wave, a restored dump), is shown
// where it is, not smeared across the jump.
#pragma once

// Notes the world before a tick.
void motion_before_tick();
// Forgets what was noted: frames show the world as it is until the next tick
// is noted (smooth motion off, or just turned on).
void motion_forget();
// How many ticks of the world pass between two notes: 1, or more while a
// replay plays faster (its things then move further and age more from one
// note to the next, and are still the same things).
void motion_set_tick_span(int ticks);
// A frame at fraction (0 at the last tick, 1 at the next) begins; new_tick:
// it is the first frame since a tick. Moves the world to the moment.
void motion_begin_frame(float fraction, bool new_tick);
// The frame is drawn: the world goes back to where the ticks left it.
void motion_end_frame();

// The fraction of the tick the frame is drawn at: 1 outside smooth motion
// (the frame shows the last tick).
float motion_fraction();
// Whether the frame is the first since a tick (always, outside smooth
// motion): what counts drawn frames counts these, so it keeps its pace
// however many frames come between two ticks.
bool motion_frame_shows_new_tick();
// value between its state at the tick before (previous) and at the last
// tick, for the frame.
float motion_between(float previous, float value);
