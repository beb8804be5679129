// The parts of a frame, in the order they are drawn, and a mark at the end
// of each. The game installs no observer, so a mark costs it one test of a
// pointer; a benchmark installs one to time each part (finishing the
// renderer's work there, which the game itself never does).
#pragma once

enum frame_part {
    FRAME_PART_TICKS,        // the pass's ticks
    FRAME_PART_WATER_TARGET, // the backdrop into the water's texture
    FRAME_PART_BACKDROP,     // the backdrop on screen
    FRAME_PART_WATER_SHEET,  // the water sheet over the arena
    FRAME_PART_ENTITIES,     // arena, effects, ship, foes, shots
    FRAME_PART_SCALE_UP,     // the scene scaled onto the window (below a render scale of 1)
    FRAME_PART_HUD,          // the floating texts and the head-up display
    FRAME_PART_SWAP,         // the swap of the buffers
    FRAME_PARTS
};

using frame_part_observer = void (*)(frame_part finished);

// Installs the observer every mark calls; nullptr removes it.
void frame_parts_observe(frame_part_observer observer);
// Marks the end of a part of the frame.
void frame_part_done(frame_part finished);
