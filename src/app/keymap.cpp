// SDL 2's key codes and the game's key symbols. Keys that type a character
// carry that character's code in both (letters in lower case, Latin-1 letters
// such as 'e' with an accent as themselves, the game's "WORLD" keys); every
// other key has a number of its own in the game, found in the table.
#include "app/keymap.h"

#include <SDL.h>

namespace {

// Character codes the game takes as they are: ASCII's printable keys and
// controls, and Latin-1's letters (160..255).
constexpr int32_t LAST_ASCII = 127;
constexpr int32_t FIRST_LATIN1 = 160, LAST_LATIN1 = 255;

struct key_pair {
    SDL_Keycode sdl;
    int game;
};

constexpr key_pair NAMED_KEYS[] = {
    {SDLK_CLEAR, 12},
    {SDLK_PAUSE, 19},
    {SDLK_KP_0, 256},
    {SDLK_KP_1, 257},
    {SDLK_KP_2, 258},
    {SDLK_KP_3, 259},
    {SDLK_KP_4, 260},
    {SDLK_KP_5, 261},
    {SDLK_KP_6, 262},
    {SDLK_KP_7, 263},
    {SDLK_KP_8, 264},
    {SDLK_KP_9, 265},
    {SDLK_KP_PERIOD, 266},
    {SDLK_KP_DIVIDE, 267},
    {SDLK_KP_MULTIPLY, 268},
    {SDLK_KP_MINUS, 269},
    {SDLK_KP_PLUS, 270},
    {SDLK_KP_ENTER, 271},
    {SDLK_KP_EQUALS, 272},
    {SDLK_UP, 273},
    {SDLK_DOWN, 274},
    {SDLK_RIGHT, 275},
    {SDLK_LEFT, 276},
    {SDLK_INSERT, 277},
    {SDLK_HOME, 278},
    {SDLK_END, 279},
    {SDLK_PAGEUP, 280},
    {SDLK_PAGEDOWN, 281},
    {SDLK_F1, 282},
    {SDLK_F2, 283},
    {SDLK_F3, 284},
    {SDLK_F4, 285},
    {SDLK_F5, 286},
    {SDLK_F6, 287},
    {SDLK_F7, 288},
    {SDLK_F8, 289},
    {SDLK_F9, 290},
    {SDLK_F10, 291},
    {SDLK_F11, 292},
    {SDLK_F12, 293},
    {SDLK_F13, 294},
    {SDLK_F14, 295},
    {SDLK_F15, 296},
    {SDLK_NUMLOCKCLEAR, 300},
    {SDLK_CAPSLOCK, 301},
    {SDLK_SCROLLLOCK, 302},
    {SDLK_RSHIFT, 303},
    {SDLK_LSHIFT, 304},
    {SDLK_RCTRL, 305},
    {SDLK_LCTRL, 306},
    {SDLK_RALT, 307},
    {SDLK_LALT, 308},
    // The Windows (or Super) keys were the game's "super" keys; SDL 2 names
    // no meta keys (309, 310), which keyboards of today lack.
    {SDLK_LGUI, 311},
    {SDLK_RGUI, 312},
    {SDLK_MODE, 313},
    {SDLK_HELP, 315},
    {SDLK_PRINTSCREEN, 316},
    {SDLK_SYSREQ, 317},
    // The menu key beside the right Super key: SDL 2 calls it "application".
    {SDLK_APPLICATION, 319},
    {SDLK_MENU, 319},
    {SDLK_POWER, 320},
    {SDLK_CURRENCYUNIT, 321},
    {SDLK_UNDO, 322},
};

} // namespace

int keymap_from_sdl(int32_t sdl_keycode) {
    if ((sdl_keycode > 0 && sdl_keycode <= LAST_ASCII) ||
        (sdl_keycode >= FIRST_LATIN1 && sdl_keycode <= LAST_LATIN1))
        return sdl_keycode;
    for (const key_pair &k : NAMED_KEYS)
        if (k.sdl == sdl_keycode)
            return k.game;
    return 0;
}
