// The player's ship: spawning, hits and power-up timers. Its own movement
// and volleys land with the weapons they fire.
#include "entities/ship.h"

#include "app/options.h"
#include "audio/audio.h"
#include "entities/settings.h"
#include "fx/water.h"
#include "game/in_game.h"

#include <cmath>
#include <cstring>

// Keeps the one ship record and the rules that change it. Spawning revives the ship under a
// temporary shield, a hit clears alive, and each power-up is a tick counter indexed by its kind.
// ship_hit asks powerup_is_active about the shield, so the all_powerups option also makes the ship
// immune. Dump and restore copy the start of the record as raw bytes, so its field order is the
// saved format.
ship_record ship;

namespace {

constexpr int EXPLOSION_SOUND = 1;
constexpr int POWERUP_SOUND = 6;
constexpr int EXTRA_SHIP_SOUND = 7;
constexpr float SPAWN_ROLL = 30.f;
constexpr float SPAWN_DISTURBANCE = 800.f;
constexpr float EXPLOSION_DISTURBANCE = 3000.f;
constexpr int SHIP_DUMP_BYTES = 64;

bool god_mode() { return options.general && options.general->god_mode; }

} // namespace

void ship_spawn() {
    ship.pos = {0.f, 0.f};
    ship.angle = ship.heading = 0.f;
    ship.alive = 1;
    ship.fire_delay = 0;
    // Only the shield timer is set here; the other power-up timers keep their values until
    // powerup_timers_clear.
    ship.powerup_ticks[POWERUP_SHIELD] = SPAWN_SHIELD_TICKS;
    ship.roll = SPAWN_ROLL;
    water_disturb(&ship.pos, SPAWN_DISTURBANCE);
}

void ship_spawn_burst() {}

void ship_update() {}

void ship_hit(const vec2 *point, float radius) {
    if (god_mode() || !ship.alive || powerup_is_active(POWERUP_SHIELD))
        return;
    const vec2 d = vec2_sub(ship.pos, *point);
    const float reach = radius + SHIP_HIT_RADIUS;
    // Comparing squares saves a square root. The test is strict, so a point exactly at reach does
    // not hit.
    if (reach * reach > vec2_length_squared(&d)) {
        water_disturb(&ship.pos, EXPLOSION_DISTURBANCE);
        sound_play(EXPLOSION_SOUND);
        ship.alive = 0;
    }
}

int powerup_is_active(int kind) {
    if (options.general && options.general->all_powerups)
        return 1;
    return ship.powerup_ticks[kind] > 0;
}

void powerup_apply(int kind) {
    if (kind == POWERUP_EXTRA_SHIP) {
        gc.lives++;
        sound_play(EXTRA_SHIP_SOUND);
    } else {
        // Assigned, not added: collecting the same kind again restarts its time instead of
        // extending it.
        ship.powerup_ticks[kind] = powerup_durations[kind];
        sound_play(POWERUP_SOUND);
    }
}

void powerup_timers_clear() {
    for (int32_t &ticks : ship.powerup_ticks)
        ticks = 0;
}

// Corrects by one turn at most: -10 gives 350 and 370 gives 10, but 800 gives 440, still out of
// range.
float angle_normalize(float a) {
    if (a < 0.f)
        return a + 360.f;
    if (a >= 360.f)
        return a - 360.f;
    return a;
}

void ship_muzzle(vec2 *out) {
    // Angle 0 gives -90 degrees here, so the muzzle lies straight along +y; angle 90 gives -180
    // and puts it along -x.
    const float a = (-ship.angle - 90.f) * 2.f * static_cast<float>(M_PI) / 360.f;
    out->x = ship.pos.x + SHIP_MUZZLE_DISTANCE * std::cos(a);
    out->y = ship.pos.y - SHIP_MUZZLE_DISTANCE * std::sin(a);
}

void ship_dump(FILE *file) { std::fwrite(&ship, SHIP_DUMP_BYTES, 1, file); }

int ship_restore(const uint8_t *buffer) {
    std::memcpy(&ship, buffer, SHIP_DUMP_BYTES);
    return SHIP_DUMP_BYTES;
}
