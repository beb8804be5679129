// Games of the scripted pilot recorded as replays and played back, through
// the deterministic driver (headless): what replaycheck runs fifty times and
// the game-flow tests a handful of times.
#pragma once

#include "core/replay_file.h"

#include <cstdint>
#include <string>

// How one game is played.
struct replay_game_choice {
    uint32_t seed;      // the pilot's
    int control_type;   // CONTROL_KEYBOARD, CONTROL_KEYBOARD_MOUSE or CONTROL_DUAL_ANALOG
    int start_level;    // settings for the game
    int start_wave;     // (clamped to the level's waves)
    int reaction_ticks; // the pilot's: 1 looks at the arena every tick
    int max_ticks;      // a game still going then is ended from the pause menu
};

// The fifty (or any number of) different games replaycheck plays: each
// control type, both levels, several waves and reaction times in turn.
replay_game_choice replay_game_choice_for(int index);

// What one game left behind.
struct replay_game_result {
    replay_recording recording;
    int32_t score;     // the game's at its end
    bool entered_name; // the game made the table and "AAA" was entered
};

// Plays one game from the main menu to its end (out of ships or time, or
// ended from the pause menu after max_ticks), entering "AAA" when it makes
// the high-score table; back in the main menu afterwards. The driver must
// be running headless.
replay_game_result replay_game_play(const replay_game_choice &choice);

// Plays a recording back through the game's tick: "" when every checksum
// and the final score are the recorded ones, else what differed.
std::string replay_game_verify(const replay_recording &recording);
