// Pacing the frames drawn between ticks.
#include "app/frame_pacer.h"

#include <cmath>

namespace {

// A swap that waits for the display takes a while when the frame drew fast;
// one that does not comes back at once. Averaged over this many frames.
constexpr int SWAP_HISTORY = 16;
constexpr double WAITING_SWAP_MS = 1.0;

bool driver_asked = false;
double next_frame = 0.0; // ms of the clock before which the next frame may not start
bool have_next = false;
double swap_average = 0.0;
int swaps_seen = 0;

} // namespace

void frame_pacer_reset(bool driver_paces) {
    driver_asked = driver_paces;
    have_next = false;
    swap_average = 0.0;
    swaps_seen = 0;
}

bool frame_pacer_driver_paces() {
    // A driver that said yes but swaps at once (a virtual display) paces nothing.
    return driver_asked && swaps_seen >= SWAP_HISTORY && swap_average >= WAITING_SWAP_MS;
}

uint32_t frame_pacer_after_swap(uint32_t frame_start, uint32_t now, uint32_t swap_ms) {
    const int n = swaps_seen < SWAP_HISTORY ? swaps_seen + 1 : SWAP_HISTORY;
    swap_average += (swap_ms - swap_average) / n;
    swaps_seen++;
    if (frame_pacer_driver_paces()) {
        have_next = false;
        return 0;
    }
    // Frames keep to a grid of sixtieths, so late ones are not followed by
    // early ones; a frame that falls far behind starts the grid again.
    if (!have_next || frame_start > next_frame + FRAME_PACER_PERIOD_MS)
        next_frame = frame_start;
    next_frame += FRAME_PACER_PERIOD_MS;
    have_next = true;
    return now < next_frame ? static_cast<uint32_t>(std::ceil(next_frame - now)) : 0;
}
