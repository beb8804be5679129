// One attempt at one wave: a new game started at that wave (a fresh ship and
// one in reserve, no power-up held), the game's generator and the pilot's
// seeded for the attempt, played by the scripted pilot through the driver
// until the wave is cleared or the game is over.
#pragma once

#include <cstdint>

struct pilot_skill;

struct attempt_result {
    bool cleared;   // every foe of the wave destroyed
    bool timed_out; // the wave's time ran out (the game ends however many ships are left)
    int play_ticks; // of the wave's time, used up when the attempt ended
    int ships_lost; // ships destroyed by foes and bombs (not by the timer)
};

// The two seeds of an attempt, both made from its place in the run.
struct attempt_seeds {
    uint32_t game;
    uint32_t pilot;
};

attempt_seeds attempt_seeds_for(uint32_t base_seed, int level, int wave, int attempt);

// Needs a running driver; leaves the game where the attempt ended.
attempt_result attempt_play(int level, int wave, attempt_seeds seeds, const pilot_skill *skill);
