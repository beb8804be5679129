// Replacing a file without ever losing it: the new contents go to a file
// beside the old one, which is flushed to disk and then renamed over the old
// one, so a program stopped midway leaves either the old file or the new one
// whole.
#pragma once

#include <cstdio>

// Opens the new file beside path for writing. Failing to open it is fatal with
// "failed to open %s: %s\n" (path and the system's error text).
FILE *safe_file_begin(const char *path);
// Flushes and syncs the new file, closes it and renames it over path. Any
// failure removes the new file, keeps the old one and is fatal with the same
// message as safe_file_begin.
void safe_file_commit(FILE *file, const char *path);

// Test seam: called with the new file's name once it is complete on disk and
// before the rename; nullptr removes it.
void safe_file_set_before_rename_hook(void (*hook)(const char *new_path));
