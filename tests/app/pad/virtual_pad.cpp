// SDL 2's virtual joysticks and game controllers.
#include "virtual_pad.h"

#include <SDL.h>

bool virtual_pad::fail(const std::string &what) {
    why_ = what;
    return false;
}

// A reference of our own on the joystick subsystem keeps the device through
// the game's SDL_Quit.
bool virtual_pad::start() {
    // Without this SDL drops pad input while the game's window lacks the
    // keyboard focus, which under Xvfb without a window manager it may.
    SDL_SetHint(SDL_HINT_JOYSTICK_ALLOW_BACKGROUND_EVENTS, "1");
    if (!subsystem_) {
        if (SDL_InitSubSystem(SDL_INIT_JOYSTICK) != 0)
            return fail(SDL_GetError());
        subsystem_ = true;
    }
    return true;
}

bool virtual_pad::opened() {
    if (index_ < 0)
        return fail(SDL_GetError());
    joystick_ = SDL_JoystickOpen(index_);
    return joystick_ ? true : fail(SDL_GetError());
}

bool virtual_pad::attach(int axes) {
    if (!start())
        return false;
    // A plain joystick, not a game controller: the game reads raw axes.
    index_ = SDL_JoystickAttachVirtual(SDL_JOYSTICK_TYPE_UNKNOWN, axes, 0, 0);
    return opened();
}

int virtual_pad::count_rumble(void *self, unsigned short low, unsigned short high) {
    // SDL stops a rumble whose time is up with a rumble of nothing.
    if (low || high)
        static_cast<virtual_pad *>(self)->rumbles_++;
    return 0;
}

bool virtual_pad::attach_controller() {
    if (!start())
        return false;
    constexpr int BUTTONS = SDL_CONTROLLER_BUTTON_DPAD_RIGHT + 1;
    SDL_VirtualJoystickDesc desc;
    SDL_zero(desc);
    desc.version = SDL_VIRTUAL_JOYSTICK_DESC_VERSION;
    desc.type = SDL_JOYSTICK_TYPE_GAMECONTROLLER;
    desc.naxes = SDL_CONTROLLER_AXIS_MAX;
    desc.nbuttons = BUTTONS;
    desc.axis_mask = (1u << SDL_CONTROLLER_AXIS_MAX) - 1;
    desc.button_mask = (1u << BUTTONS) - 1;
    desc.name = "Kelvaris test controller";
    desc.userdata = this;
    desc.Rumble = [](void *self, Uint16 low, Uint16 high) { return count_rumble(self, low, high); };
    index_ = SDL_JoystickAttachVirtualEx(&desc);
    if (!opened())
        return false;
    for (int trigger : {SDL_CONTROLLER_AXIS_TRIGGERLEFT, SDL_CONTROLLER_AXIS_TRIGGERRIGHT})
        if (!set_axis(trigger, SDL_JOYSTICK_AXIS_MIN))
            return false;
    return true;
}

void virtual_pad::detach() {
    if (!joystick_)
        return;
    // The device's index now: pads attached or detached since may have moved it.
    const SDL_JoystickID instance = SDL_JoystickInstanceID(joystick_);
    SDL_JoystickClose(joystick_);
    joystick_ = nullptr;
    for (int i = 0; i < SDL_NumJoysticks(); i++)
        if (SDL_JoystickGetDeviceInstanceID(i) == instance) {
            SDL_JoystickDetachVirtual(i);
            break;
        }
    index_ = -1;
}

std::string virtual_pad::guid() const {
    char text[33];
    SDL_JoystickGetGUIDString(SDL_JoystickGetGUID(joystick_), text, sizeof text);
    return text;
}

bool virtual_pad::set_axis(int axis, int value) {
    if (SDL_JoystickSetVirtualAxis(joystick_, axis, static_cast<Sint16>(value)) != 0)
        return fail(SDL_GetError());
    return true;
}

bool virtual_pad::set_button(int button, bool down) {
    if (SDL_JoystickSetVirtualButton(joystick_, button, down ? SDL_PRESSED : SDL_RELEASED) != 0)
        return fail(SDL_GetError());
    return true;
}

virtual_pad::~virtual_pad() {
    detach();
    if (subsystem_)
        SDL_QuitSubSystem(SDL_INIT_JOYSTICK);
}
