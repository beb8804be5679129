// Where the player keeps pictures, as the desktop names it: the folder
// XDG_PICTURES_DIR of the player's user-dirs.dirs (read as xdg-user-dirs
// writes it), else ~/Pictures. The game's screenshots go into a folder of
// their own inside it.
#pragma once

#include <string>

// The pictures folder; empty when no home folder is known.
std::string pictures_folder();
// The folder a user-dirs.dirs text names for XDG_PICTURES_DIR, with $HOME
// standing for home; empty when the text names none (or only in a form
// xdg-user-dirs does not write). The last such line counts.
std::string pictures_folder_from_user_dirs(const std::string &text, const std::string &home);
