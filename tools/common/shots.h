// Pictures of the game for the tools that drive it through the
// deterministic driver (which must capture frames: driver_set_capture(1)).
#pragma once

#include <string>

// Runs one drawn pass of one tick, saves the window as out_dir/name (a PNG)
// and says on the standard output whether it did; drawing is off afterwards.
// Returns whether the picture was written.
bool shot_save(const std::string &out_dir, const char *name);
