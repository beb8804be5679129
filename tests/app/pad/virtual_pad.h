// A virtual joystick for tests: SDL 2 (which the SDL 1.2 API we use runs on)
// can attach a joystick of its own making, which the game then opens as
// joystick 0 and reads like a real pad. SDL 2 is loaded at run time with our
// own declarations of its few entry points, so its header never meets SDL
// 1.2's (their names clash).
#pragma once

#include <string>

class virtual_pad {
  public:
    virtual_pad() = default;
    virtual_pad(const virtual_pad &) = delete;
    virtual_pad &operator=(const virtual_pad &) = delete;
    // Detaches the joystick and lets SDL 2's joystick subsystem go.
    ~virtual_pad();

    // Attaches a joystick with this many axes and no buttons; must come
    // before the game starts its joystick subsystem. False, with why(), when
    // SDL 2 offers no virtual joysticks.
    bool attach(int axes);
    // Sets an axis (-32768 to 32767); the game reads it at its next pass.
    bool set_axis(int axis, int value);
    const std::string &why() const { return why_; }

  private:
    bool fail(const std::string &what);
    template <class Fn> bool load(Fn &fn, const char *name);

    void *library_ = nullptr;
    bool subsystem_ = false;
    int index_ = -1;
    void *joystick_ = nullptr;
    std::string why_;

    int (*init_subsystem_)(unsigned flags) = nullptr;
    void (*quit_subsystem_)(unsigned flags) = nullptr;
    const char *(*get_error_)() = nullptr;
    int (*set_hint_)(const char *name, const char *value) = nullptr;
    int (*attach_virtual_)(int type, int axes, int buttons, int hats) = nullptr;
    int (*detach_virtual_)(int device_index) = nullptr;
    void *(*open_)(int device_index) = nullptr;
    void (*close_)(void *joystick) = nullptr;
    int (*set_virtual_axis_)(void *joystick, int axis, short value) = nullptr;
};
