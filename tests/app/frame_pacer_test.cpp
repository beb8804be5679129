// The frames drawn between ticks: at most sixty a second unless the display's
// driver paces the swaps, and never a sleep for a frame that already took its
// sixtieth.
#include "app/frame_pacer.h"

#include <gtest/gtest.h>

namespace {

// Frames that each draw for draw_ms and swap for swap_ms, one after another
// as the loop runs them, sleeping as the pacer says, for a second of the
// clock. Returns the frames that began within it.
int frames_in_a_second(bool driver_paces, uint32_t draw_ms, uint32_t swap_ms) {
    frame_pacer_reset(driver_paces);
    uint32_t clock = 5000;
    int frames = 0;
    while (clock < 6000) {
        const uint32_t start = clock;
        frames++;
        clock += draw_ms + swap_ms;
        clock += frame_pacer_after_swap(start, clock, swap_ms);
    }
    return frames;
}

} // namespace

TEST(FramePacer, FastFramesKeepToSixtyASecond) {
    for (uint32_t draw : {0u, 1u, 5u, 12u, 16u})
        EXPECT_EQ(frames_in_a_second(false, draw, 0), 60) << draw << " ms";
}

TEST(FramePacer, SlowFramesAreNeverHeldBack) {
    frame_pacer_reset(false);
    EXPECT_EQ(frame_pacer_after_swap(1000, 1040, 0), 0u);
    EXPECT_EQ(frames_in_a_second(false, 25, 0), 40);
    EXPECT_EQ(frames_in_a_second(false, 40, 0), 25);
}

TEST(FramePacer, ADriverThatWaitsForTheDisplayPacesItself) {
    // A 144 Hz display: the swap waits out the rest of each 7 ms. The loop
    // keeps to sixty a second for the first frames, until their swaps show
    // that they wait, and then leaves the pacing to the driver.
    EXPECT_GT(frames_in_a_second(true, 2, 5), 110);
    EXPECT_TRUE(frame_pacer_driver_paces());
}

TEST(FramePacer, ADriverThatSaidYesButSwapsAtOnceIsPacedByTheLoop) {
    EXPECT_EQ(frames_in_a_second(true, 2, 0), 60);
    EXPECT_FALSE(frame_pacer_driver_paces());
}
