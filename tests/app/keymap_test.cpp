// SDL 2's key codes as the game's key symbols: the numbers options.txt has
// always kept for its key bindings.
#include "app/keymap.h"

#include "ui/options_menu.h"

#include <SDL.h>
#include <gtest/gtest.h>
#include <string>

TEST(Keymap, KnownKeysKeepTheirNumbers) {
    struct {
        SDL_Keycode sdl;
        int game;
        const char *name; // as the Controls menu shows it
    } cases[] = {
        {SDLK_w, 119, "W"},
        {SDLK_a, 97, "A"},
        {SDLK_0, 48, "0"},
        {SDLK_BACKSPACE, 8, "BACKSPACE"},
        {SDLK_TAB, 9, "TAB"},
        {SDLK_RETURN, 13, "RETURN"},
        {SDLK_ESCAPE, 27, "ESCAPE"},
        {SDLK_SPACE, 32, "SPACE"},
        {SDLK_SLASH, 47, "SLASH"},
        {SDLK_BACKQUOTE, 96, "BACKQUOTE"},
        {SDLK_DELETE, 127, "DELETE"},
        {SDLK_CLEAR, 12, "CLEAR"},
        {SDLK_PAUSE, 19, "PAUSE"},
        {SDLK_UP, 273, "ARROW UP"},
        {SDLK_DOWN, 274, "ARROW DOWN"},
        {SDLK_RIGHT, 275, "ARROW RIGHT"},
        {SDLK_LEFT, 276, "ARROW LEFT"},
        {SDLK_KP_0, 256, "KP0"},
        {SDLK_KP_9, 265, "KP9"},
        {SDLK_KP_PERIOD, 266, "KP_PERIOD"},
        {SDLK_KP_ENTER, 271, "KP_ENTER"},
        {SDLK_KP_EQUALS, 272, "KP_EQUALS"},
        {SDLK_INSERT, 277, "INSERT"},
        {SDLK_PAGEDOWN, 281, "PAGEDOWN"},
        {SDLK_F1, 282, "F1"},
        {SDLK_F12, 293, "F12"},
        {SDLK_F15, 296, "F15"},
        {SDLK_NUMLOCKCLEAR, 300, "NUMLOCK"},
        {SDLK_CAPSLOCK, 301, "CAPSLOCK"},
        {SDLK_SCROLLLOCK, 302, "SCROLLOCK"},
        {SDLK_RSHIFT, 303, "RSHIFT"},
        {SDLK_LSHIFT, 304, "LSHIFT"},
        {SDLK_RCTRL, 305, "RCTRL"},
        {SDLK_LCTRL, 306, "LCTRL"},
        {SDLK_RALT, 307, "RALT"},
        {SDLK_LALT, 308, "LALT"},
        {SDLK_LGUI, 311, "LSUPER"},
        {SDLK_RGUI, 312, "RSUPER"},
        {SDLK_MODE, 313, "MODE"},
        {SDLK_PRINTSCREEN, 316, "PRINT"},
        {SDLK_APPLICATION, 319, "MENU"},
        {SDLK_UNDO, 322, "UNDO"},
        // A Latin-1 letter of a national layout: e with an acute accent.
        {0xE9, 233, "WORLD_73"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(keymap_from_sdl(c.sdl), c.game);
        EXPECT_EQ(std::string(options_menu_key_name(keymap_from_sdl(c.sdl))), c.name);
    }
}

// Keys the game has no symbol for are no key at all: 0 binds nothing.
TEST(Keymap, KeysWithoutASymbolAreNone) {
    const SDL_Keycode none[] = {SDLK_UNKNOWN, SDLK_F16, SDLK_AUDIOPLAY, SDLK_VOLUMEUP, SDLK_AC_BACK,
                                0x3B1 /* a Greek alpha */, 0x80, 0x9F};
    for (SDL_Keycode k : none)
        EXPECT_EQ(keymap_from_sdl(k), 0) << k;
}
