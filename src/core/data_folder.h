// Finding the folder that holds everything the game reads, and moving into it.
// An installed game keeps its data in share/kelvaris beside the bin/ folder of
// its executable; a game built in a checkout reads data/ under the folder it
// was started from.
#pragma once

#include <string>

// Changes into the data folder of the running executable; see
// data_folder_enter_from.
void data_folder_enter();
// Changes into the data folder of the executable at executable_path: its
// installed data folder when that exists (so an installed game started from
// any folder, even one holding an unrelated data/, finds its own), else
// "data/" under the current folder. Neither: fatal "chdir to `%s' failed: %s\n"
// with "data/".
void data_folder_enter_from(const std::string &executable_path);
// 1 when the folder entered last is an installed one, which the game never
// writes into.
int data_folder_is_installed();
