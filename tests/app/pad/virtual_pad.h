// A virtual pad for tests: SDL 2 can attach a joystick of its own making,
// which the game then opens and reads like a real pad: a plain joystick read
// by its raw axes, or a game controller SDL knows by its layout.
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

    // Attaches a plain joystick with this many axes and no buttons. False,
    // with why(), when SDL offers no virtual joysticks.
    bool attach(int axes);
    // Attaches a game controller: SDL's six axes (left stick x and y, right
    // stick x and y, left and right trigger, in SDL's order) and its buttons
    // from A to the D-pad's right, both triggers let go.
    bool attach_controller();
    // Pulls the pad out (a later attach plugs one in again).
    void detach();
    // Sets an axis (-32768 to 32767; a trigger rests at -32768); the game
    // reads it at its next pass.
    bool set_axis(int axis, int value);
    // Presses (down) or lets go of a button, by SDL's game-controller number.
    bool set_button(int button, bool down);
    // SDL's GUID of the pad, as a mapping names it.
    std::string guid() const;
    // How many times the game asked the pad to rumble.
    int rumbles() const { return rumbles_; }
    const std::string &why() const { return why_; }

  private:
    bool fail(const std::string &what);
    bool start();
    bool opened();
    static int count_rumble(void *self, unsigned short low, unsigned short high);

    bool subsystem_ = false;
    int index_ = -1;
    _SDL_Joystick *joystick_ = nullptr;
    int rumbles_ = 0;
    std::string why_;
};
