// The two replay switches of the command line: --verify-replay FILE, which
// plays the replay headless and prints the verdict, and --replay FILE, which
// plays it in the game's window and ends the program at its end.
#pragma once

#include <string>

struct command_line_switches;

// --verify-replay: starts the game headless (nothing of the player's read or
// written, no sound), plays the replay through and prints whether it
// reproduces its game. Returns the exit status: 0, or 1 (the message on
// standard error names the file and the tick, or why it cannot be played).
int replay_command_verify(const command_line_switches *switches);
// --replay, before start-up: the file's path from the folder the game was
// started in, or "" (with the message printed) when it is no replay; the
// window does not open for a file it cannot play.
std::string replay_command_check(const command_line_switches *switches);
// --replay, after start-up: plays the file and ends the program at its end;
// false (message printed) when this game cannot play it.
bool replay_command_watch(const command_line_switches *switches, const std::string &path);
