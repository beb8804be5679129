// The game-flow test program runs the real game once, through the
// deterministic driver, from a scratch copy of data/ whose level files are
// small fixtures; each test starts a new game and drives it tick by tick.
#pragma once

#include <gtest/gtest.h>

// Starts a new game with the given start level and wave (the settings' values by default).
void new_game(int start_level = 0, int start_wave = 0);
// Runs single-tick passes until the inner state is state; fails after max_ticks.
::testing::AssertionResult run_until_state(int state, int max_ticks);
// Lets the ship be hit: its shield goes.
void drop_shield();
