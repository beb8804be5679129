// The names Options > Controls gives the pad's directions. A pad SDL knows
// by its layout has its sticks and triggers named for a player ("Left Stick
// Up", "Right Trigger"); a joystick read by its raw axes keeps "d-pad %d",
// the pad bit's number, since what each of its axes is depends on its make.
#pragma once

enum pad_names_layout_value : int {
    PAD_LAYOUT_CONTROLLER = 0, // sticks and triggers by name (also before any pad is seen)
    PAD_LAYOUT_RAW = 1,        // a joystick's raw axes
};

// The layout of the pad in use, set by the platform as pads come and go.
extern int pad_names_layout;

// The name of pad bit bit (0..13) for a pad of the given layout; a bit a
// controller never sets (a trigger's negative end, axis 6) keeps its number.
// The buffer is shared: valid until the next call.
const char *pad_names_direction(int bit, int layout);
