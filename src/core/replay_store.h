// The player's replays: one file per game in the "replays" folder beside the
// high scores. Each entry of the high-score table keeps the replay of the
// game that made it, found by its name, level, wave and score (the table's
// file stays as it is); besides those, the ten newest games are kept, and
// the rest let go. A file the game cannot read is listed with the reason and
// never let go by itself.
#pragma once

#include "core/replay_file.h"

#include <ctime>
#include <string>
#include <vector>

constexpr int REPLAYS_KEPT_NEWEST = 10;
constexpr const char *REPLAY_FOLDER = "replays";
constexpr const char *REPLAY_SUFFIX = ".kvr";

struct replay_entry {
    std::string path;
    std::string file_name;
    std::string problem;  // why its header cannot be read, or ""
    replay_header header; // read when problem is ""
    int64_t date;         // the header's date, else the file's modification time
    int table_row;        // the high-score row its game holds, or -1
};

// The replays, newest first, each with the row of the high-score table
// it holds (the newest of equal games holds a row first).
std::vector<replay_entry> replay_store_list();
// Writes a new file for the recording, named after its date; "" or why it
// could not be written. *path is the new file's.
[[nodiscard]] std::string replay_store_add(const replay_recording &recording, std::string *path);
// Removes a replay's file; "" or why it could not be.
[[nodiscard]] std::string replay_store_remove(const std::string &path);
// Removes the replays that hold no place in the table and are not among the
// ten newest; returns how many went.
int replay_store_prune();
// The file name of a replay made at date: "YYYYMMDD-HHMMSS.kvr" in UTC.
std::string replay_store_file_name(int64_t date);
// A replay's date as the list shows it: "YYYY-MM-DD HH:MM", local time.
std::string replay_store_shown_date(int64_t date);
