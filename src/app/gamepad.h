// The pad under the game, through SDL 2's game-controller layer: a pad SDL
// knows (its own mapping database, SDL_GAMECONTROLLERCONFIG, and the
// player's gamecontrollerdb.txt beside options.txt) is read by its layout;
// any other joystick by its raw axes, as before. The first pad connected is
// used, a controller before a raw joystick; pads come and go while the game
// runs. Part of the platform: only app calls it.
#pragma once

#include <cstdint>

struct input_event;
union SDL_Event;

// Starts SDL's game-controller layer, loads the player's mappings and takes
// the first pad present, if any.
void gamepad_open();
// Lets go of the pad (SDL itself is quit by the platform).
void gamepad_close();
// A pad's SDL event as the game's: a pad plugged in is taken when none is in
// use (or a controller in place of a raw joystick); the one in use pulled
// out is INPUT_PAD_REMOVED; a controller's buttons are the keys they act as
// (A Return, B and Back Escape, Start Pause, the D-pad the arrows, any other
// button Space). False for an event that is not the game's.
bool gamepad_event(const SDL_Event &e, input_event *event);
// The pad's axes, at most max, in the order the pad bits read them: a
// controller's left stick x and y, left trigger, right stick x and y, right
// trigger; a raw joystick's own axes. The number read, 0 without a pad.
int gamepad_read_axes(int16_t *axes, int max);
// A short rumble, where the pad has one and the options want it.
void gamepad_rumble();
