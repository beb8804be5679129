// "virus": the game's music, a looping electronic piece in A minor at 126
// beats per minute, rendered as stereo samples at DSP_RATE.
#pragma once

#include <vector>

struct music_stereo {
    std::vector<double> left, right;
};

// The whole piece, 48 bars (about 91 seconds). It is rendered on a circle:
// the tails of the last notes, echoes included, ring on into its first
// samples, so playing it in a loop has no seam.
music_stereo music_make();
