// The platform's keyboard as the game counts its keys: SDL 2's key codes
// translated into the game's key symbols (0..322, the numbers options.txt
// has always held for its key bindings), in one table at the platform's edge.
#pragma once

#include <cstdint>

// The game's key symbol for an SDL 2 key code; 0 for a key the game has no
// symbol for.
int keymap_from_sdl(int32_t sdl_keycode);
