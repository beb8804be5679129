// Pictures of the game for the tools that drive it through the
// deterministic driver (which must capture frames: driver_set_capture(1)).
#pragma once

#include <string>

struct menu;

// Runs one drawn pass of one tick, saves the window as out_dir/name (a PNG)
// and says on the standard output whether it did; drawing is off afterwards.
// Returns whether the picture was written.
bool shot_save(const std::string &out_dir, const char *name);

// Presses Down until the shown menu of root selects the row text (at most 30
// presses), then Return; press(key) is the tool's own key press.
void shot_choose(menu *root, const char *text, void (*press)(int key));
