// SDL 2's game controllers and joysticks as the game's pad: one pad in use,
// taken and let go as pads are plugged in and pulled out, its buttons turned
// into the keys the states already understand.
#include "app/gamepad.h"

#include "core/input.h"
#include "core/keys.h"
#include "core/options.h"
#include "core/pad_names.h"
#include "core/user_file.h"
#include "simulation/game/replay.h"

#include <SDL.h>
#include <string>

namespace {

constexpr const char *MAPPINGS_FILE = "gamecontrollerdb.txt";
// The rumble of a lost ship: a short heavy thump.
constexpr Uint16 RUMBLE_LOW = 0xC000, RUMBLE_HIGH = 0x8000;
constexpr Uint32 RUMBLE_MS = 300;

// The pad in use: a controller (with its joystick), a raw joystick, or none.
SDL_GameController *controller = nullptr;
SDL_Joystick *joystick = nullptr;
SDL_JoystickID instance = -1;

void take(int index) {
    if (SDL_IsGameController(index)) {
        controller = SDL_GameControllerOpen(index);
        joystick = controller ? SDL_GameControllerGetJoystick(controller) : nullptr;
    } else {
        joystick = SDL_JoystickOpen(index);
    }
    instance = joystick ? SDL_JoystickInstanceID(joystick) : -1;
    pad_names_layout = joystick && !controller ? PAD_LAYOUT_RAW : PAD_LAYOUT_CONTROLLER;
}

void release() {
    if (controller)
        SDL_GameControllerClose(controller);
    else if (joystick)
        SDL_JoystickClose(joystick);
    controller = nullptr;
    joystick = nullptr;
    instance = -1;
    pad_names_layout = PAD_LAYOUT_CONTROLLER;
}

// The first controller present, else the first joystick, else none.
void take_first() {
    const int count = SDL_NumJoysticks();
    for (int i = 0; i < count; i++)
        if (SDL_IsGameController(i)) {
            take(i);
            return;
        }
    if (count > 0)
        take(0);
}

// The key a controller's button acts as: A takes, B and Back go back, Start
// pauses and resumes, the D-pad moves; the rest leave the credits and the
// attract mode as any key does, and do nothing else.
int button_key(Uint8 button) {
    switch (button) {
    case SDL_CONTROLLER_BUTTON_A:
        return KEY_RETURN;
    case SDL_CONTROLLER_BUTTON_B:
    case SDL_CONTROLLER_BUTTON_BACK:
        return KEY_ESCAPE;
    case SDL_CONTROLLER_BUTTON_START:
        return KEY_PAUSE;
    case SDL_CONTROLLER_BUTTON_DPAD_UP:
        return KEY_UP;
    case SDL_CONTROLLER_BUTTON_DPAD_DOWN:
        return KEY_DOWN;
    case SDL_CONTROLLER_BUTTON_DPAD_LEFT:
        return KEY_LEFT;
    case SDL_CONTROLLER_BUTTON_DPAD_RIGHT:
        return KEY_RIGHT;
    default:
        return KEY_SPACE;
    }
}

} // namespace

void gamepad_open() {
    if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) != 0)
        return; // no pads on this machine: the game plays without one
    // The player's own mappings, for pads SDL's database lacks; a missing
    // or unreadable file is no error.
    const std::string mappings = user_file_path(MAPPINGS_FILE);
    if (!mappings.empty())
        SDL_GameControllerAddMappingsFromFile(mappings.c_str());
    take_first();
}

void gamepad_close() {
    release();
}

bool gamepad_event(const SDL_Event &e, input_event *event) {
    switch (e.type) {
    case SDL_JOYDEVICEADDED: {
        const int index = e.jdevice.which;
        if (joystick && SDL_JoystickGetDeviceInstanceID(index) == instance)
            return false; // the pad already in use, announced at start-up
        if (!joystick) {
            take(index);
        } else if (!controller && SDL_IsGameController(index)) {
            release();
            take(index);
        }
        return false;
    }
    case SDL_JOYDEVICEREMOVED:
        if (!joystick || e.jdevice.which != instance)
            return false;
        release();
        take_first();
        *event = {INPUT_PAD_REMOVED, 0, 0, 0};
        return true;
    case SDL_CONTROLLERBUTTONDOWN:
    case SDL_CONTROLLERBUTTONUP:
        if (!controller || e.cbutton.which != instance)
            return false;
        *event = {e.type == SDL_CONTROLLERBUTTONDOWN ? INPUT_PAD_BUTTON_DOWN : INPUT_PAD_BUTTON_UP,
                  button_key(e.cbutton.button), 0, 0};
        return true;
    default:
        return false;
    }
}

int gamepad_read_axes(int16_t *axes, int max) {
    if (!joystick)
        return 0;
    SDL_JoystickUpdate();
    if (controller) {
        static constexpr SDL_GameControllerAxis BY_NAME[] = {
            SDL_CONTROLLER_AXIS_LEFTX,       SDL_CONTROLLER_AXIS_LEFTY,
            SDL_CONTROLLER_AXIS_TRIGGERLEFT, SDL_CONTROLLER_AXIS_RIGHTX,
            SDL_CONTROLLER_AXIS_RIGHTY,      SDL_CONTROLLER_AXIS_TRIGGERRIGHT};
        int count = 0;
        for (SDL_GameControllerAxis axis : BY_NAME)
            if (count < max)
                axes[count++] = SDL_GameControllerGetAxis(controller, axis);
        return count;
    }
    int count = SDL_JoystickNumAxes(joystick);
    if (count > max)
        count = max;
    for (int a = 0; a < count; a++)
        axes[a] = SDL_JoystickGetAxis(joystick, a);
    return count;
}

void gamepad_rumble() {
    // A ship lost in a replay being watched is not the player's.
    if (!options.pad_rumble || !replay_recording_on())
        return;
    // A pad without a rumble refuses, and that is all.
    if (controller)
        SDL_GameControllerRumble(controller, RUMBLE_LOW, RUMBLE_HIGH, RUMBLE_MS);
    else if (joystick)
        SDL_JoystickRumble(joystick, RUMBLE_LOW, RUMBLE_HIGH, RUMBLE_MS);
}
