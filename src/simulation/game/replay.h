// Replays of the player's own games. Every game is recorded from its first
// tick to its end: what each tick reads from the player (only its changes),
// a checksum of the world after every second, and what the game started
// from; at its end the recording is kept as a file among the player's
// replays (with "Save Replays" on). A playback starts the world where the
// game started and feeds the recorded input to the game's own tick, checking
// every second that the world is the one recorded.
#pragma once

#include "core/replay_file.h"

#include <cstdint>
#include <string>

// Recording

// Whether finished games are written to the player's replays folder (the
// game's own runs; not the deterministic driver's). Off at first.
void replay_set_saving(int on);
// A new game is about to begin (before its initialisation): notes what it
// starts from and starts recording it.
void replay_record_begin();
// The game state's tick: one game tick, recorded while a game is.
void replay_record_game_tick();
// 1 while a game is being recorded.
int replay_recording_on();
// The recorded game has ended (how: a replay_end_value). Ending inside its
// tick, the recording keeps that whole tick. The recording is then kept as
// the last one and, when saving, written as a new replay file; a file that
// cannot be written is reported on standard error and the game goes on. A
// game left before its first tick is not kept.
void replay_record_end(int how);
// The name the player entered for the last recorded game (three characters):
// the recording takes it, and its file is written again with it.
void replay_record_name(const char *name);
// The last recording finished in this run, or null.
const replay_recording *replay_last_recording();
// Its file, or "" when none was written.
const std::string &replay_last_path();

// Playing back

// Why this game cannot play a recording ("made with other game data", ...),
// or "" when it can.
std::string replay_check(const replay_recording &recording);
// Starts playing a recording that replay_check accepts: the world as its
// game began, then a new game with its settings. The recording must outlive
// the playback.
void replay_play_begin(const replay_recording *recording);

enum replay_step : int {
    REPLAY_PLAYING,  // the tick went as recorded
    REPLAY_FINISHED, // that was the last tick, and the score is the one recorded
    REPLAY_DIFFERS,  // the world is not the one recorded (see replay_play_differs_at)
};
// One recorded tick of the game; after REPLAY_FINISHED or REPLAY_DIFFERS it
// does nothing and says the same again.
replay_step replay_play_tick();
// Ticks played so far.
uint32_t replay_play_ticks();
// The tick after which the check failed.
uint32_t replay_play_differs_at();
// The control type the recorded player had on the last tick played.
int replay_play_control_type();
// Ends the playback: the settings are the game's own again.
void replay_play_end();

// A replay file played through headless, as fast as it goes.
struct replay_verdict {
    std::string problem; // why the file cannot be played at all, or ""
    bool differs;        // the world left the recorded one at tick `tick`
    uint32_t tick;
    uint32_t ticks; // ticks played
    int32_t score;  // the score the playback reached
};
replay_verdict replay_verify_file(const char *path);
