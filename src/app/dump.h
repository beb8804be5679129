// State dumps, demo playback and the YUV frame dump.
#pragma once

// Part of enter_demo: water to rest, playback from the start.
void demo_enter();
// Tab in the game: starts or stops writing per-tick state dumps.
void dump_toggle();
// 1 while state dumps are being written.
int dump_is_on();
// Writes one tick record while dumps are on.
void dump_tick();
