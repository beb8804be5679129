// The player's ship: its record, spawning, movement with wall sliding,
// turning and banking, the volleys of every weapon, the power-up timers and
// its destruction.
#pragma once

#include "core/settings.h"
#include "util/vec.h"

#include <cstdint>
#include <cstdio>

constexpr float SHIP_HIT_RADIUS = 0.4f;
constexpr int SPAWN_SHIELD_TICKS = 100;
constexpr float SHIP_MUZZLE_DISTANCE = 0.32f; // from the centre to the gun
constexpr float SHIP_TURN_STEP = 20.f;        // degrees per tick
constexpr float SHIP_ROLL = 30.f;             // degrees of bank while turning
constexpr int SHIP_DUMP_BYTES = 64;

enum powerup_kind : int {
    POWERUP_EXTRA_CANNON = 0,
    POWERUP_BOUNCY_SHOTS = 1,
    POWERUP_SIDE_CANNON = 2,
    POWERUP_POWER_SHOTS = 3,
    POWERUP_SHIELD = 4,
    POWERUP_EXTRA_SHIP = 5,
    POWERUP_HOMING_MISSILE = 6,
    POWERUP_LASER = 7,
};

// Ticks a collected power-up lasts, by kind (the extra ship adds a life instead).
constexpr int powerup_durations[NUM_POWERUP_KINDS] = {350, 100, 350, 200, 150, 0, 150, 100};

// The first 64 bytes are the ship section of the state dump.
struct ship_record {
    vec2 pos;
    float heading;  // degrees: direction of the latest movement input
    float angle;    // degrees: direction of the nose
    float roll;     // degrees of banking
    int32_t fire_delay;
    int32_t powerup_ticks[NUM_POWERUP_KINDS];
    int32_t alive;
    int32_t reserved;
    ship_settings *settings;
};

extern ship_record ship;

// Start-up: checks the ship's settings and binds them to the ship.
void ship_bind_settings();
// A live ship at the centre of the arena with a short shield, arriving in a burst.
void ship_spawn();
// The arrival effect (particles and a ripple) at the ship's position; part of
// ship_spawn, and also played where the ship stands when a wave is cleared.
void ship_spawn_burst();
// One tick: movement, turning, the volley cadence and the power-up timers.
void ship_update();
// A dangerous object of the given radius at point; destroys an unprotected ship it overlaps.
void ship_hit(const vec2 *point, float radius);
// Blows up a live ship whatever protects it (the wave time running out).
void ship_destroy();
// The gun's position, in front of the nose.
void ship_muzzle(vec2 *out);
int powerup_is_active(int kind);
void powerup_apply(int kind);
void powerup_timers_clear();
// One step into [0, 360).
float angle_normalize(float a);
void ship_dump(FILE *file);
int ship_restore(const uint8_t *buffer);
