// State dumps, demo playback and the YUV frame dump.
#pragma once

// Part of enter_demo: water to rest, playback from the start.
void demo_enter();
// 1 when the playback position has reached the end of the recording (at
// once when there is no recording).
int demo_at_end();
// Restores the next recorded tick and moves the playback position past it.
void demo_play_tick();
// Bytes of the recording played so far.
long demo_position();
// Tab in the game: starts or stops writing per-tick state dumps.
void dump_toggle();
// 1 while state dumps are being written.
int dump_is_on();
// Writes one tick record while dumps are on.
void dump_tick();
