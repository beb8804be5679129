// F12's screenshot: the frame just drawn, at the screen's size, read before
// its swap and saved as a PNG named by the date and time in Kelvaris/ of the
// player's pictures folder, by a thread of its own so that no frame waits
// for the file. A short notice on the screen says it was saved, or why not
// (which also goes to standard error); a failure never stops the game.
#pragma once

#include <ctime>
#include <string>

struct image;

// Takes a screenshot of the next frame drawn.
void screenshot_request();
// Before the swap, with the frame still in the buffer it was drawn into:
// reads it when a screenshot was asked for, then draws the notice of the
// last screenshot over it (so no screenshot shows that notice).
void screenshot_before_swap();
// Waits until a screenshot being written is on disk, and gives its notice
// (at exit, and for tests).
void screenshot_finish();
// The notice on the screen now: "Screenshot saved", "Screenshot not saved:
// " and the system's reason, or empty when none shows.
std::string screenshot_notice();

// The file name of a screenshot taken at a local time: "2024-05-01_14-30-05.png",
// or for a later attempt n (another in the same second) "2024-05-01_14-30-05-n.png".
std::string screenshot_file_name(const std::tm &local, int attempt);
// Saves an opaque picture into folder (made first when missing) under the
// name of when, never over another file. True with path the file written;
// false with path the file or folder that failed and why the system's reason.
bool screenshot_save(const image *picture, const std::string &folder, std::time_t when,
                     std::string *path, std::string *why);
