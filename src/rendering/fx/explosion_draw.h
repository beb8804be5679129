// Explosions drawn: each kind's animation strip, frame by frame.
#pragma once

// Loads the five strips in kind order (start-up).
void explosions_init();
// Every explosion under the caller's modelview matrix, kind by kind.
void explosions_draw();
