// State dumps, demo playback and the YUV frame dump.
#pragma once

// Part of enter_demo: water to rest, playback from the start.
void demo_enter();
