// The attract-mode demo: a recording of state dumps ("dump.bin"), loaded and
// checked at start-up, played back one tick record per tick by the demo
// state. Playback never runs the game: the world shown is the recorded one.
#pragma once

#include <cstddef>

struct game_state_table;

// The attract mode: plays the recording tick by tick; any input leaves it.
extern const game_state_table demo_state;

// Start-up: reads "dump.bin" from the data folder and checks that it is a
// whole number of well-formed tick records. A missing or unreadable file, or
// one that is not, ends the program (naming the byte where the fault lies).
// The demo plays the records up to the first whose wave the levels lack.
void demo_load();
// Part of enter_demo: water to rest, nothing left on the field that the
// records do not hold, playback from the start.
void demo_enter();
// 1 when the playback position has reached the end of the recording.
int demo_at_end();
// Restores the next recorded tick and moves the playback position past it.
void demo_play_tick();
// Bytes of the recording played so far.
long demo_position();
// Bytes of the recording the demo plays.
size_t demo_length();
