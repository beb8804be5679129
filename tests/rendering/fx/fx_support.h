// The backdrop test program runs the real game once, through the
// deterministic driver, from a scratch copy of data/. Frames are drawn
// straight from the tests (no tick in between) and read back, so two ways of
// drawing the same moment can be compared pixel by pixel.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

// An RGB picture of the whole window, bottom row first.
using frame_pixels = std::vector<uint8_t>;

// Clears the window and begins a frame as the main loop does, its scene in
// the picture the render scale draws it into (at 100 %).
void clear_window();
// Starts a new game and runs it until its first wave is in play.
void play_first_wave();
// Clears the window and draws the game state's frame.
frame_pixels draw_game_frame();
// Clears the window and draws only the backdrop of level from the height of a
// wave transition, as the game's view does.
frame_pixels draw_backdrop_frame(int level, float fade, int with_bubbles);

struct frame_difference {
    int largest;          // largest difference of one colour component
    double mean;          // over every component of every pixel
    long pixels_over_two; // pixels with a component that differs by more than 2
};
frame_difference compare_frames(const frame_pixels &a, const frame_pixels &b);
