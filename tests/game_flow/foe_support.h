// Foes in the real game for the foe tests: a level written by the test
// replaces level 0 while the test runs, a new game on it is run to its first
// play tick, and helpers place foes, shoot them and read the pools.
#pragma once

#include "simulation/entities/foe.h"
#include "util/vec.h"

#include <gtest/gtest.h>
#include <string>

struct level;

// One wave in the game-flow fixture's 14 x 12 rectangle (-7..7, -6..6)
// unless an arena is given, with the given limit and events.
std::string one_wave(int max_foes, const std::string &events,
                     const std::string &arena = "verts [ -7 -6, 7 -6, 7 6, -7 6 ]");

// A game in play on a level of the test's own, with the ship at the centre
// and protected by god mode (tests that hurt it switch it off).
class FoePlay : public ::testing::Test {
  protected:
    void TearDown() override;
    // Replaces level 0 with the text and starts a game on it at the given
    // wave; fails the test if the game does not reach play.
    void play(const std::string &level_text, int start_wave = 0);
    // Places a foe at pos (and counts it into the wave); fails if the pool is full.
    foe *place(int type, vec2 pos);

  private:
    // The shipped level 0 goes back in place of the test's own.
    void put_back_level();
    level *own = nullptr;
    level *saved = nullptr;
};

// Active foes of a kind, and all of them.
int count_foes(int type);
// The slot number of a foe.
int slot_of(const foe *f);
// A shot at point through the game's hit test; 1 when a foe took it.
int shoot_at(vec2 point);
