// A virtual joystick for tests: SDL 2 can attach a joystick of its own
// making, which the game then opens as joystick 0 and reads like a real pad.
#pragma once

#include <string>

struct _SDL_Joystick;

class virtual_pad {
  public:
    virtual_pad() = default;
    virtual_pad(const virtual_pad &) = delete;
    virtual_pad &operator=(const virtual_pad &) = delete;
    // Detaches the joystick and lets go of SDL's joystick subsystem.
    ~virtual_pad();

    // Attaches a joystick with this many axes and no buttons; must come
    // before the game starts its joystick subsystem. False, with why(), when
    // SDL offers no virtual joysticks.
    bool attach(int axes);
    // Sets an axis (-32768 to 32767); the game reads it at its next pass.
    bool set_axis(int axis, int value);
    const std::string &why() const { return why_; }

  private:
    bool fail(const std::string &what);

    bool subsystem_ = false;
    int index_ = -1;
    _SDL_Joystick *joystick_ = nullptr;
    std::string why_;
};
