/*
 * Checks the text shown for each pad direction bit from 0 to 13 under both layouts. A raw joystick
 * gets "d-pad" and the bit number, and a controller gets the same for bits that have no name of
 * their own.
 */
#include "core/pad_names.h"

#include <gtest/gtest.h>
#include <string>

TEST(PadNames, AControllersDirectionsByNameARawJoysticksByNumber) {
    struct {
        int bit;
        const char *controller, *raw;
    } cases[] = {
        {0, "Left Stick Right", "d-pad 0"},
        {1, "Left Stick Left", "d-pad 1"},
        {2, "Left Stick Down", "d-pad 2"},
        {3, "Left Stick Up", "d-pad 3"},
        {4, "Left Trigger", "d-pad 4"},
        {6, "Right Stick Right", "d-pad 6"},
        {7, "Right Stick Left", "d-pad 7"},
        {8, "Right Stick Down", "d-pad 8"},
        {9, "Right Stick Up", "d-pad 9"},
        {10, "Right Trigger", "d-pad 10"},
        // A controller never sets these: a trigger's far end and axis 6.
        {5, "d-pad 5", "d-pad 5"},
        {11, "d-pad 11", "d-pad 11"},
        {12, "d-pad 12", "d-pad 12"},
        {13, "d-pad 13", "d-pad 13"},
    };
    for (const auto &c : cases) {
        // Wrapped in a string so that the text is compared and not the pointers.
        EXPECT_EQ(std::string(pad_names_direction(c.bit, PAD_LAYOUT_CONTROLLER)), c.controller);
        EXPECT_EQ(std::string(pad_names_direction(c.bit, PAD_LAYOUT_RAW)), c.raw);
    }
}
