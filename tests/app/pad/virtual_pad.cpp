// SDL 2's virtual joystick, reached through dlopen.
#include "virtual_pad.h"

#include <cstdlib>
#include <dlfcn.h>

namespace {

constexpr unsigned SDL2_INIT_JOYSTICK = 0x200u;
constexpr int SDL2_JOYSTICK_TYPE_UNKNOWN = 0; // a plain joystick, not a game controller

} // namespace

bool virtual_pad::fail(const std::string &what) {
    why_ = what;
    return false;
}

template <class Fn> bool virtual_pad::load(Fn &fn, const char *name) {
    fn = reinterpret_cast<Fn>(dlsym(library_, name));
    return fn ? true : fail(std::string("libSDL2 has no ") + name);
}

bool virtual_pad::attach(int axes) {
    // sdl12-compat's game-controller mode would hide a plain joystick.
    unsetenv("SDL12COMPAT_USE_GAME_CONTROLLERS");
    library_ = dlopen("libSDL2-2.0.so.0", RTLD_NOW | RTLD_LOCAL);
    if (!library_)
        return fail(dlerror());
    if (!load(init_subsystem_, "SDL_InitSubSystem") || !load(quit_subsystem_, "SDL_QuitSubSystem") ||
        !load(get_error_, "SDL_GetError") || !load(set_hint_, "SDL_SetHint") ||
        !load(attach_virtual_, "SDL_JoystickAttachVirtual") ||
        !load(detach_virtual_, "SDL_JoystickDetachVirtual") || !load(open_, "SDL_JoystickOpen") ||
        !load(close_, "SDL_JoystickClose") || !load(set_virtual_axis_, "SDL_JoystickSetVirtualAxis"))
        return false;
    // Without this SDL 2 drops joystick input while the game's window lacks
    // the keyboard focus, which under Xvfb without a window manager it may.
    set_hint_("SDL_JOYSTICK_ALLOW_BACKGROUND_EVENTS", "1");
    // A reference of our own on the joystick subsystem keeps the device
    // through the game's SDL_Quit.
    if (init_subsystem_(SDL2_INIT_JOYSTICK) != 0)
        return fail(get_error_());
    subsystem_ = true;
    index_ = attach_virtual_(SDL2_JOYSTICK_TYPE_UNKNOWN, axes, 0, 0);
    if (index_ < 0)
        return fail(get_error_());
    joystick_ = open_(index_);
    return joystick_ ? true : fail(get_error_());
}

bool virtual_pad::set_axis(int axis, int value) {
    if (set_virtual_axis_(joystick_, axis, static_cast<short>(value)) != 0)
        return fail(get_error_());
    return true;
}

virtual_pad::~virtual_pad() {
    if (joystick_)
        close_(joystick_);
    if (index_ >= 0)
        detach_virtual_(index_);
    if (subsystem_)
        quit_subsystem_(SDL2_INIT_JOYSTICK);
    if (library_)
        dlclose(library_);
}
