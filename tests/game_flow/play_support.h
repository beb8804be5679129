// A game in play for the tests of the ship and its weapons: a fresh game run
// to the first play tick, with the ship at the centre of the fixture's first
// arena (the rectangle from (-7, -6) to (7, 6)), no key held and every
// developer switch off. Keys go down and up through the driver, so the ship
// reads them as a player's.
#pragma once

#include "util/vec.h"

#include <gtest/gtest.h>

class InPlay : public ::testing::Test {
  protected:
    void SetUp() override;
    void TearDown() override;
};

void hold(int key);
void release(int key);
// Lets go of every movement and fire key (takes effect with the next pass).
void release_all_keys();
// count passes of one tick each.
void ticks(int count = 1);

// Active slots of the pools.
int active_shots(); // standard and power shots
int active_bombs();
int active_powerups();
int active_laser_beams();

// Sound effects by their place in the sound table.
constexpr int SHIP_EXPLOSION_SOUND = 1;
constexpr int SHOT_SOUND = 2;
constexpr int POWER_SHOT_SOUND = 3;
constexpr int LAUNCH_SOUND = 4; // homing missiles and laser beams
constexpr int POWERUP_SOUND = 6;
constexpr int EXTRA_SHIP_SOUND = 7;

// reset_sounds stops every effect source and puts it back in its initial
// state; sound_started tells whether sound id has been started since, playing
// or already over (a short sound can end before a busy machine looks).
void reset_sounds();
bool sound_started(int id);

::testing::AssertionResult near(vec2 actual, vec2 expected, float tolerance = 1e-4f);
