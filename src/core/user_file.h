// Where the files the game writes for its player live: options, high scores
// and state dumps. A game run from a checkout keeps them in its data folder,
// as it always has; an installed game, or one whose data folder cannot be
// written, keeps them in the player's own data folder, $XDG_DATA_HOME/kelvaris
// (by default ~/.local/share/kelvaris), created when first written to. Names
// are plain file names such as "options.txt"; the game reads each file from
// where it writes it.
#pragma once

#include <string>

// Path of the user file name, to read it (relative to the data folder or
// absolute); empty, which opens nothing, when no home folder is known.
std::string user_file_path(const char *name);
// Path of the user file name, to write it; the player's folder is created
// first when needed. Failing to create it is fatal with "failed to open %s:
// %s\n" (the file's path and the system's error text).
std::string user_file_path_to_write(const char *name);
// The player's own folder for the game's files, from the environment
// ($XDG_DATA_HOME when it is an absolute path, else $HOME/.local/share, else
// the account's home folder), without creating it; empty when no home folder
// is known.
std::string user_file_home_folder();
// The player's home folder ($HOME when it is an absolute path, else the
// account's); empty when none is known.
std::string user_file_home();
