// Power-ups on the field, tick by tick: spawning, drifting, expiry and
// pickup. Drawing is in powerup_draw.cpp.
#include "simulation/entities/powerup.h"

#include "core/settings.h"
#include "simulation/entities/arena.h"
#include "simulation/entities/ship.h"
#include "simulation/game/in_game_text.h"
#include "util/rand.h"

#include <cstring>

namespace {

// Each active slot of a fixed pool runs through the same tick: it ages, then is tested against the
// ship, then moves and reflects off the walls. Expiry and pickup both just clear the active flag,
// which frees the slot for the next spawn. The effect itself lives in the ship's timers, so a
// collected slot can be reused at once.
constexpr float PICKUP_DISTANCE_SQUARED = 0.8f * 0.8f;
constexpr size_t TEXT_BUFFER_BYTES = 300;

powerup powerups[MAX_POWERUPS];

// The ship gets the power-up; its name floats up, one word a line.
void collect(powerup &p) {
    const text_settings *text = powerup_settings_table[p.kind]->text;
    char name[TEXT_BUFFER_BYTES];
    std::strncpy(name, text->string, sizeof name - 1);
    // strncpy writes no terminator when the text fills the buffer, so the last byte is set by
    // hand.
    name[sizeof name - 1] = '\0';
    for (char *c = name; *c; c++)
        if (*c == ' ')
            *c = '\n';
    powerup_apply(p.kind);
    text_add(p.pos, text->color, text->scale, text->ttl, "%s", name);
    p.active = 0;
}

void update_powerup(powerup &p) {
    // Ageing comes first: a power-up whose ttl drops from 1 to 0 is gone before it can be
    // collected.
    if (--p.ttl <= 0) {
        p.active = 0;
        return;
    }
    const vec2 d = vec2_sub(ship.pos, p.pos);
    if (ship.alive && vec2_length_squared(&d) <= PICKUP_DISTANCE_SQUARED) {
        collect(p);
        return;
    }
    vec2 next = vec2_add(p.pos, p.vel);
    vec2 n;
    if (arena_collide(&next, POWERUP_WALL_RADIUS, &n)) {
        p.vel = vec2_sub(p.vel, vec2_scale(n, 2.f * vec2_dot(p.vel, n)));
        next = vec2_add(p.pos, p.vel);
    }
    p.pos = next;
}

} // namespace

void powerups_reset() {
    for (powerup &p : powerups)
        p.active = 0;
}

void powerup_spawn(const vec2 *pos, int kind) {
    for (powerup &p : powerups) {
        if (p.active)
            continue;
        p.active = 1;
        p.pos = *pos;
        const float x = rand_float() - 0.5f;
        const float y = rand_float() - 0.5f;
        p.vel = {x, y};
        const float length = vec2_length(&p.vel);
        // A zero draw has no direction to scale, so such a power-up stays where it was left.
        if (length != 0.f)
            p.vel = vec2_scale(p.vel, POWERUP_DRIFT_SPEED / length);
        p.kind = kind;
        p.ttl = powerup_settings_table[kind]->ttl;
        return;
    }
}

void powerups_update() {
    for (powerup &p : powerups)
        if (p.active)
            update_powerup(p);
}

powerup *powerup_slot(int i) {
    return &powerups[i];
}
