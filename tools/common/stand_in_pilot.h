// Shared by the tools that look at the water (no CMakeLists.txt here: this
// folder is not a tool). Until the ship steers itself from the controls, a
// stand-in moves it round a circle about the arena's centre at the ship's
// speed and disturbs the water where it goes, as the ship's movement does.
#pragma once

#include "simulation/entities/ship.h"
#include "simulation/fx/water.h"

#include <cmath>

constexpr float STAND_IN_RADIUS = 3.f;       // world units
constexpr float STAND_IN_SPEED = 0.2f;       // world units per tick, the ship's speed
constexpr float STAND_IN_DISTURBANCE = 50.f; // what a moving ship asks of the water each tick

// One tick's step along the circle; tick counts from 0.
inline void stand_in_pilot_step(int tick) {
    const float angle = tick * STAND_IN_SPEED / STAND_IN_RADIUS;
    ship.pos = {STAND_IN_RADIUS * std::cos(angle), STAND_IN_RADIUS * std::sin(angle)};
    water_disturb(&ship.pos, STAND_IN_DISTURBANCE);
}
