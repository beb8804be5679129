// Foe bombs, tick by tick: dropping, flight, walls and the ship. Drawing is
// in bomb_draw.cpp.
#include "simulation/entities/bomb.h"

#include "simulation/entities/arena.h"
#include "simulation/entities/ship.h"

namespace {

bomb bombs[MAX_BOMBS];

} // namespace

void bombs_reset() {
    for (bomb &b : bombs)
        b.active = 0;
}

void bomb_drop(const vec2 *pos) {
    for (bomb &b : bombs) {
        if (b.active)
            continue;
        b.active = 1;
        b.pos = *pos;
        const vec2 d = vec2_sub(ship.pos, *pos);
        const float length = vec2_length(&d);
        // Dropped right on the ship it has no heading and stays where it is.
        b.vel = length != 0.f ? vec2_scale(d, BOMB_SPEED / length) : vec2{0.f, 0.f};
        return;
    }
}

void bombs_update() {
    for (bomb &b : bombs) {
        if (!b.active)
            continue;
        const vec2 next = vec2_add(b.pos, b.vel);
        vec2 n;
        if (arena_collide(&next, BOMB_RADIUS, &n)) {
            b.active = 0;
            continue;
        }
        b.pos = next;
        ship_hit(&b.pos, BOMB_RADIUS); // the bomb flies on through a ship it destroys
    }
}

bomb *bomb_slot(int i) {
    return &bombs[i];
}
