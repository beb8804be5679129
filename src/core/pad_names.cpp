// Pad directions by name for a pad known by its layout, by number otherwise.
#include "core/pad_names.h"

#include <cstdio>

int pad_names_layout = PAD_LAYOUT_CONTROLLER;

namespace {

constexpr int NUM_NAMED_BITS = 14;

// Bit 2a is axis a's positive end, bit 2a + 1 its negative end, with the
// controller's axes in the order the pad bits read them: left stick x and y,
// left trigger, right stick x and y, right trigger. A stick's y grows
// downwards; a trigger rests at 0 and only its positive end is ever reached.
constexpr const char *CONTROLLER_NAMES[NUM_NAMED_BITS] = {
    "Left Stick Right",
    "Left Stick Left",
    "Left Stick Down",
    "Left Stick Up",
    "Left Trigger",
    nullptr,
    "Right Stick Right",
    "Right Stick Left",
    "Right Stick Down",
    "Right Stick Up",
    "Right Trigger",
    nullptr,
    nullptr,
    nullptr,
};

} // namespace

const char *pad_names_direction(int bit, int layout) {
    if (layout == PAD_LAYOUT_CONTROLLER && bit >= 0 && bit < NUM_NAMED_BITS &&
        CONTROLLER_NAMES[bit])
        return CONTROLLER_NAMES[bit];
    static char text[16];
    std::snprintf(text, sizeof text, "d-pad %d", bit);
    return text;
}
