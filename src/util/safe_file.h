// Replacing a file without ever losing it: the new contents go to a file
// beside the old one, which is flushed to disk and then renamed over the old
// one, so a program stopped midway leaves either the old file or the new one
// whole. A file kept elsewhere through a symbolic link is replaced where the
// link leads (the link stays a link), and the replaced file keeps its
// permission bits.
#pragma once

#include <cstdio>
#include <functional>
#include <string>

// Replaces the file at path with what write puts into the new file. Returns
// the empty string when the file was replaced; otherwise the old file is left
// as it was, nothing is left beside it, and the message names the file and
// the system's error: "failed to open %s: %s\n" when the new file cannot be
// created, "failed to write %s: %s\n" when it cannot be written out whole,
// "failed to rename %s to %s: %s\n" when it cannot take the old one's place.
[[nodiscard]] std::string safe_file_replace(const char *path,
                                            const std::function<void(FILE *file)> &write);

// Test seam: called with the new file's name once it is complete on disk and
// before the rename; nullptr removes it.
void safe_file_set_before_rename_hook(void (*hook)(const char *new_path));
