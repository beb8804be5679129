// Laser beams, tick by tick: starting, moving, bouncing and hitting what the
// body touches. Drawing is in laser_draw.cpp.
#include "simulation/entities/laser.h"

#include "simulation/entities/arena.h"
#include "simulation/entities/foe.h"
#include "simulation/game/scoring.h"

namespace {

laser_beam beams[MAX_LASER_BEAMS];
int sampled_hits = 0; // foes hit by laser_sample since the beam's tick began

// A beam that ends without having cut anything counts as missed.
void end_beam(laser_beam &b) {
    b.active = 0;
    if (!b.hit)
        stats_count_missed();
}

// Hits everything along the body: the first 4 units of the path from the head.
void hit_along_body(const laser_beam &b) {
    float r =
        LASER_BODY_LENGTH - laser_sample(b.head, b.points[b.num_points - 1], LASER_BODY_LENGTH);
    if (r <= 0.f)
        return;
    for (int k = b.num_points - 1; k >= 1; k--) {
        const float length = laser_sample(b.points[k], b.points[k - 1], r);
        if (r < length)
            break;
        r -= length;
    }
}

void update_beam(laser_beam &b) {
    if (--b.ttl < 1) {
        end_beam(b);
        return;
    }
    sampled_hits = 0;
    vec2 next = vec2_add(b.head, b.vel);
    vec2 n;
    if (arena_collide(&next, 0.f, &n)) {
        if (b.num_points < MAX_LASER_POINTS) {
            b.vel = vec2_sub(b.vel, vec2_scale(n, 2.f * vec2_dot(b.vel, n)));
            b.points[b.num_points++] = vec2_scale(vec2_add(next, b.head), 0.5f);
            next = vec2_add(b.head, b.vel);
        } else {
            b.active = 0; // out of bounce points; it still hits what it touches this tick
        }
    }
    b.head = next;
    hit_along_body(b);
    if (sampled_hits > 0)
        b.hit = 1;
    if (!b.active)
        end_beam(b);
}

} // namespace

float laser_sample(vec2 a, vec2 b, float limit) {
    const vec2 d = vec2_sub(b, a);
    const float length = vec2_length(&d);
    const float f = length <= limit ? 1.f : limit / length; // (<= keeps 0 / 0 out)
    for (int i = 0; i < LASER_SAMPLES; i++) {
        const vec2 point = vec2_add(a, vec2_scale(d, 0.25f * i * f));
        sampled_hits += foes_hit_test(&point);
    }
    return length;
}

void laser_reset() {
    for (laser_beam &b : beams)
        b.active = 0;
}

int laser_fire(const vec2 *from, const vec2 *dir) {
    for (laser_beam &b : beams) {
        if (b.active)
            continue;
        b.active = 1;
        b.num_points = 1;
        b.points[0] = *from;
        b.head = *from;
        b.vel = vec2_scale(*dir, LASER_SPEED / vec2_length(dir));
        b.ttl = LASER_TICKS;
        b.hit = 0;
        stats_count_fired();
        return 1;
    }
    return 0;
}

void laser_update() {
    for (laser_beam &b : beams)
        if (b.active)
            update_beam(b);
}

laser_beam *laser_slot(int i) {
    return &beams[i];
}
