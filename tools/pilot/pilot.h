// A scripted pilot that plays the real game through the deterministic driver
// as a player of fixed skill would: it flies away from the foes and bombs
// nearest to the ship and from the walls, towards power-ups within its reach,
// and, with keyboard-and-mouse controls, points the mouse at the nearest foe
// (leading it a little, with an aiming error of its own) and holds the button
// while there is anything to shoot. It reads the game's records after each
// pass and feeds keys and mouse events to the next one. Its randomness comes
// from a generator of its own, seeded by the caller, so the game's generator
// keeps its order and a run repeats exactly. Used by the tests, the demo
// recorder and the balance tool.
#pragma once

#include <cstdint>

struct pilot_skill {
    float threat_radius; // world units: foes and bombs nearer than this push the ship away
    float aim_error;     // radians: the aim turns by up to this either way
    float pickup_reach;  // world units: power-ups nearer than this draw the ship
    float wall_margin;   // world units: walls nearer than this push the ship off
};

// A fair player.
constexpr pilot_skill PILOT_STANDARD_SKILL = {2.6f, 0.06f, 4.f, 1.2f};

// Takes the controls: keyboard-and-mouse control type, nothing held.
void pilot_start(uint32_t seed, const pilot_skill *skill);
// Decides this pass's input from the game as it stands and hands it to the
// driver; call it before each driver pass.
void pilot_step();
// Lets go of every key and the button and restores the control type.
void pilot_stop();
