// A scripted pilot that plays the real game through the deterministic driver
// as a player of fixed skill would: it flies away from the few foes nearest
// to the ship and from the walls, steps off the line of bombs flying at it,
// goes for power-ups within its reach, circles the centre while the arena is
// empty, and points the mouse at the nearest foe (leading it a little, with
// an aiming error of its own) and holds the button while there is anything
// to shoot; with the keyboard or a pad it fires the nearest of the eight
// directions instead. Like a player it looks
// at the arena only every few ticks and holds its keys and aim in between.
// It reads the game's records after each pass and feeds keys and mouse
// events to the next one. Its randomness comes from a generator of its own,
// seeded by the caller, so the game's generator keeps its order and a run
// repeats exactly. Used by the tests, the demo recorder and the balance tool.
#pragma once

#include "core/options.h"

#include <cstdint>

struct pilot_skill {
    float threat_radius; // world units: foes and bombs nearer than this push the ship away
    float aim_error;     // radians: the aim turns by up to this either way
    float pickup_reach;  // world units: power-ups nearer than this draw the ship
    float wall_margin;   // world units: walls nearer than this push the ship off
    int reaction_ticks;  // ticks between looks at the arena: keys and aim are held in
                         // between (0 or 1: every tick)
    int threats_heeded;  // the nearest this many foes and bombs in reach are fled (0: all)
};

// A fair player: the skill the levels are balanced for (see tools/balance).
constexpr pilot_skill PILOT_STANDARD_SKILL = {2.2f, 0.1f, 4.f, 1.2f, 6, 3};

// Takes the controls with a control type (keyboard-and-mouse unless given;
// with the keyboard it fires with the fire keys, with Dual Analog it pushes
// the pad's sticks), nothing held.
void pilot_start(uint32_t seed, const pilot_skill *skill,
                 int control_type = CONTROL_KEYBOARD_MOUSE);
// Decides this pass's input from the game as it stands and hands it to the
// driver; call it before each driver pass.
void pilot_step();
// Lets go of every key and the button and restores the control type.
void pilot_stop();
