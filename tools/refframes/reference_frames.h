// The reference pictures: a few frames of the game drawn through its real
// drawing code at fixed ticks from a fresh start, as the deterministic
// driver draws them in a window. The test of the pictures draws them again
// and compares them with the committed ones; the refframes tool writes them.
#pragma once

#include <functional>
#include <string>

struct image;
struct options_record;

// The frames, in the order they are drawn; each is a PNG of this name (and
// ".png") among the test fixtures.
// - title-030, title-150, title-300: the main menu at three moments of the
//   backdrop's turn (the logo fading in, the rows and the table arriving,
//   the menu at rest), sky box, sphere, halo and tube;
// - water: the arena in play, the backdrop seen through water that three
//   blasts have set rippling;
// - battle: foes of every kind, a jarhead, a ninja and a brute smoking
//   after hits, shots, bombs, a power-up and five laser beams.
constexpr int NUM_REFERENCE_FRAMES = 5;
extern const char *const REFERENCE_FRAME_NAMES[NUM_REFERENCE_FRAMES];

// The options the references are drawn with: a 640 x 480 window, keyboard
// controls, high water detail, one frame per tick.
options_record reference_frames_options();

// Starts the game from root (the folder that holds data/) with the given
// options in a window, plays the script and hands each frame, with its
// name, to take (the frame is the window's size, top row first, valid
// during the call); then stops the game. Needs an X display.
void reference_frames_draw(
    const char *root, const options_record &options,
    const std::function<void(const std::string &name, const image &frame)> &take);
