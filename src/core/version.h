// The game's version, as the build sets it.
#pragma once

// "0.1.0" and the like.
const char *game_version();
