// SDL 2's virtual joystick.
#include "virtual_pad.h"

#include <SDL.h>

bool virtual_pad::fail(const std::string &what) {
    why_ = what;
    return false;
}

bool virtual_pad::attach(int axes) {
    // Without this SDL drops joystick input while the game's window lacks
    // the keyboard focus, which under Xvfb without a window manager it may.
    SDL_SetHint(SDL_HINT_JOYSTICK_ALLOW_BACKGROUND_EVENTS, "1");
    // A reference of our own on the joystick subsystem keeps the device
    // through the game's SDL_Quit.
    if (SDL_InitSubSystem(SDL_INIT_JOYSTICK) != 0)
        return fail(SDL_GetError());
    subsystem_ = true;
    // A plain joystick, not a game controller: the game reads raw axes.
    index_ = SDL_JoystickAttachVirtual(SDL_JOYSTICK_TYPE_UNKNOWN, axes, 0, 0);
    if (index_ < 0)
        return fail(SDL_GetError());
    joystick_ = SDL_JoystickOpen(index_);
    return joystick_ ? true : fail(SDL_GetError());
}

bool virtual_pad::set_axis(int axis, int value) {
    if (SDL_JoystickSetVirtualAxis(joystick_, axis, static_cast<Sint16>(value)) != 0)
        return fail(SDL_GetError());
    return true;
}

virtual_pad::~virtual_pad() {
    if (joystick_)
        SDL_JoystickClose(joystick_);
    if (index_ >= 0)
        SDL_JoystickDetachVirtual(index_);
    if (subsystem_)
        SDL_QuitSubSystem(SDL_INIT_JOYSTICK);
}
