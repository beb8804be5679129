// The world moved to the moment of a frame between two ticks, and back.
#include "rendering/game/motion.h"

#include "simulation/entities/bomb.h"
#include "simulation/entities/foe.h"
#include "simulation/entities/laser.h"
#include "simulation/entities/missile.h"
#include "simulation/entities/powerup.h"
#include "simulation/entities/ship.h"
#include "simulation/fx/background.h"
#include "simulation/fx/bubbles.h"
#include "simulation/fx/dna.h"
#include "simulation/fx/explosion.h"
#include "simulation/fx/particle.h"
#include "simulation/game/in_game.h"
#include "simulation/game/in_game_text.h"
#include "util/vec.h"

#include <cmath>

namespace {

// The furthest each kind of thing can move in one tick, world units (with
// room to spare); a longer step is a jump, shown where it lands.
constexpr float CAMERA_STEP = 2.f;
constexpr float SHIP_STEP = 1.f;
constexpr float FOE_STEP = 2.f;
constexpr float MISSILE_STEP = 3.f;
constexpr float BOMB_STEP = 2.f;
constexpr float POWERUP_STEP = 1.f;
constexpr float BEAM_STEP = 5.f;
constexpr float PARTICLE_STEP = 5.f;
constexpr float TEXT_STEP = 1.f;
constexpr float BUBBLE_STEP = 1.f;
constexpr float ANGLE_STEP = 45.f;  // degrees, for the backdrop's turn
constexpr float TWIST_STEP = 1.f;   // radians

// Where a thing is, and whether it is the same thing from tick to tick.
struct place {
    bool alive;
    vec2 pos;
    float angle; // degrees, where the thing turns
    int age;     // ticks lived, where the thing counts them; -1 otherwise
};

// Missiles carry no age, so the kind and the distance moved are what tell a reused slot from the
// same missile.
struct missile_place {
    place at;
    int kind;
    bool trail_at_head; // the newest node of a homing trail sits at the missile
    vec2 trail_head;
};

struct foe_place {
    place at;
    bool trail_at_head; // the newest point of a hunter's trail sits at the foe
};

struct beam_place {
    place at;
    int points;
};

struct explosion_place {
    place at;
    float size;
};

// Everything that moves, as it stands at one moment.
struct world {
    float camera[3];
    float backdrop, sphere, twist;
    vec3 bubbles[NUM_BUBBLES];
    place ship;
    float ship_roll;
    foe_place foes[MAX_FOES];
    missile_place missiles[MAX_MISSILES];
    place bombs[MAX_BOMBS];
    place powerups[MAX_POWERUPS];
    beam_place beams[MAX_LASER_BEAMS];
    place particles[MAX_PARTICLES];
    explosion_place explosions[MAX_EXPLOSIONS];
    place texts[MAX_IN_GAME_TEXTS];
};

world before;  // the world before the last tick
world kept;    // the world as the last tick left it, while a frame is drawn
world between; // the world at the moment of the frame
// True while before holds a usable note; otherwise motion_begin_frame leaves the world alone.
bool noted = false;
// True only from a motion_begin_frame that moved the world to its motion_end_frame, so kept is
// written back just when there is something to undo.
bool moved = false;
// Widens each distance limit and is the exact age difference that same expects.
int span = 1; // ticks of the world between two notes
float frame_fraction = 1.f;
bool frame_new_tick = true;

bool is_hunter(int type) {
    return type == FOE_EVOLVED_DUCK || type == FOE_NINJA;
}

// Reads the live world into w slot by slot; two notes are later paired by slot index, so the index
// is a thing's identity until same rejects the pair.
void note(world *w) {
    w->camera[0] = gc.cam_x;
    w->camera[1] = gc.cam_y;
    w->camera[2] = gc.cam_z;
    w->backdrop = background_backdrop_angle();
    w->sphere = background_sphere_angle();
    w->twist = dna_phase();
    for (int i = 0; i < NUM_BUBBLES; i++)
        w->bubbles[i] = bubbles_slot(i)->pos;
    w->ship = {ship.alive != 0, ship.pos, ship.angle, -1};
    w->ship_roll = ship.roll;
    for (int i = 0; i < MAX_FOES; i++) {
        const foe_common &c = foe_slot(i)->common;
        const hunter_words &h = foe_slot(i)->kind.hunter;
        foe_place &p = w->foes[i];
        p.at = {c.active != 0, c.pos, c.angle, c.age};
        // The hunter's trail is read only after the type and trail_count have been tested. The
        // exact float comparison holds when the head is a plain copy of the foe's position, and
        // only then may apply move it along with the foe.
        p.trail_at_head = c.active && is_hunter(c.type) && h.trail_count > 0 &&
                          h.trail[h.trail_head].x == c.pos.x && h.trail[h.trail_head].y == c.pos.y;
    }
    for (int i = 0; i < MAX_MISSILES; i++) {
        const missile &m = *missile_slot(i);
        missile_place &p = w->missiles[i];
        p.at = {m.active != 0, m.pos, m.angle, -1};
        p.kind = m.kind;
        p.trail_at_head = m.active && m.trail && m.trail->pos.x == m.pos.x && m.trail->pos.y == m.pos.y;
        p.trail_head = m.trail ? m.trail->pos : vec2{0.f, 0.f};
    }
    for (int i = 0; i < MAX_BOMBS; i++)
        w->bombs[i] = {bomb_slot(i)->active != 0, bomb_slot(i)->pos, 0.f, -1};
    for (int i = 0; i < MAX_POWERUPS; i++)
        w->powerups[i] = {powerup_slot(i)->active != 0, powerup_slot(i)->pos, 0.f, -1};
    for (int i = 0; i < MAX_LASER_BEAMS; i++) {
        const laser_beam &b = *laser_slot(i);
        w->beams[i] = {{b.active != 0, b.head, 0.f, -1}, b.num_points};
    }
    for (int k = 0; k < MAX_PARTICLES; k++) {
        const particle *p = particle_slot(k);
        // An empty slot is noted as not alive, and apply tests that flag before it touches the
        // slot, so a null particle is not dereferenced.
        w->particles[k] = p ? place{true, p->pos, 0.f, p->age} : place{false, {0.f, 0.f}, 0.f, -1};
    }
    for (int i = 0; i < MAX_EXPLOSIONS; i++) {
        const explosion &e = *explosion_slot(i);
        w->explosions[i] = {{e.active != 0, e.pos, e.angle, e.age}, e.size};
    }
    for (int i = 0; i < MAX_IN_GAME_TEXTS; i++) {
        const in_game_text &t = in_game_texts[i];
        w->texts[i] = {t.used != 0, {t.x, t.y}, 0.f, t.age};
    }
}

// Puts the world where w says; only what is alive in w moves.
void apply(const world &w) {
    gc.cam_x = w.camera[0];
    gc.cam_y = w.camera[1];
    gc.cam_z = w.camera[2];
    background_set_angles(w.backdrop, w.sphere);
    dna_set_phase(w.twist);
    // Bubbles have no alive flag, so every slot is written.
    for (int i = 0; i < NUM_BUBBLES; i++)
        bubbles_slot(i)->pos = w.bubbles[i];
    if (w.ship.alive) {
        ship.pos = w.ship.pos;
        ship.angle = w.ship.angle;
        ship.roll = w.ship_roll;
    }
    for (int i = 0; i < MAX_FOES; i++) {
        const foe_place &p = w.foes[i];
        if (!p.at.alive)
            continue;
        foe &f = *foe_slot(i);
        f.common.pos = p.at.pos;
        f.common.angle = p.at.angle;
        // With between this puts the trail's head at the blended position; with kept it puts back
        // the noted one. The index is read live, so no tick may run between the two calls.
        if (p.trail_at_head)
            f.kind.hunter.trail[f.kind.hunter.trail_head] = p.at.pos;
    }
    for (int i = 0; i < MAX_MISSILES; i++) {
        const missile_place &p = w.missiles[i];
        if (!p.at.alive)
            continue;
        missile &m = *missile_slot(i);
        m.pos = p.at.pos;
        m.angle = p.at.angle;
        // A head that was not at the missile gets back its own noted position, so this write
        // leaves it unchanged.
        if (m.trail)
            m.trail->pos = p.trail_head;
    }
    for (int i = 0; i < MAX_BOMBS; i++)
        if (w.bombs[i].alive)
            bomb_slot(i)->pos = w.bombs[i].pos;
    for (int i = 0; i < MAX_POWERUPS; i++)
        if (w.powerups[i].alive)
            powerup_slot(i)->pos = w.powerups[i].pos;
    for (int i = 0; i < MAX_LASER_BEAMS; i++)
        if (w.beams[i].at.alive)
            laser_slot(i)->head = w.beams[i].at.pos;
    for (int k = 0; k < MAX_PARTICLES; k++)
        if (w.particles[k].alive)
            particle_slot(k)->pos = w.particles[k].pos;
    for (int i = 0; i < MAX_EXPLOSIONS; i++) {
        const explosion_place &p = w.explosions[i];
        if (!p.at.alive)
            continue;
        explosion &e = *explosion_slot(i);
        e.pos = p.at.pos;
        e.angle = p.at.angle;
        e.size = p.size;
    }
    for (int i = 0; i < MAX_IN_GAME_TEXTS; i++)
        if (w.texts[i].alive) {
            in_game_texts[i].x = w.texts[i].pos.x;
            in_game_texts[i].y = w.texts[i].pos.y;
        }
}

float lerp(float a, float b, float f) {
    return a + (b - a) * f;
}

vec2 lerp(vec2 a, vec2 b, float f) {
    return {lerp(a.x, b.x, f), lerp(a.y, b.y, f)};
}

// Degrees the short way round.
float lerp_angle(float a, float b, float f) {
    // Taking off the nearest whole number of turns leaves a difference of at most 180 degrees:
    // from 350 to 10, b - a is -340, the rounding gives -1 and d is 20. At f 0.5 the result is 0.
    // Counting back from b makes f 1 give exactly b, and results may fall outside 0 to 360.
    const float d = b - a - 360.f * std::round((b - a) / 360.f);
    return b - d * (1.f - f);
}

// The same thing at both moments: alive at both, one tick older where it
// counts its ticks, and not further apart than it can move.
bool same(const place &was, const place &is, float step) {
    if (!was.alive || !is.alive)
        return false;
    // A slot freed and filled again has an age that does not continue the old one. With span 3,
    // age 7 must be followed by 10; things noted with age -1 skip this test.
    if (is.age >= 0 && is.age != was.age + span)
        return false;
    const vec2 d = vec2_sub(is.pos, was.pos);
    return vec2_length(&d) <= step * static_cast<float>(span);
}

// is moved back towards was by the part of the tick still to come.
void blend(place *out, const place &was, const place &is, float step, float f) {
    *out = is;
    if (!same(was, is, step))
        return;
    out->pos = lerp(was.pos, is.pos, f);
    out->angle = lerp_angle(was.angle, is.angle, f);
}

// The plain-number counterpart of blend, which rejects by distance alone. An angle wrapping from
// 359 to 1 differs by 358, more than ANGLE_STEP at span 1, and is shown at 1 instead of spinning
// back through the whole turn.
float blend_value(float was, float is, float step, float f) {
    return std::fabs(is - was) <= step * static_cast<float>(span) ? lerp(was, is, f) : is;
}

// Starts from a copy of is, so whatever is not blended below shows the last tick, and the alive
// flags are those of is: a thing that has gone since was is not brought back.
void blend_world(const world &was, const world &is, float f, world *out) {
    *out = is;
    // The three axes are judged as one distance, so the camera either glides on all of them or
    // jumps on all. At span 1 a move of (1, 1, 1.5) is about 2.06 long and jumps, though no axis
    // moved by 2.
    const float camera_step = std::sqrt((is.camera[0] - was.camera[0]) * (is.camera[0] - was.camera[0]) +
                                        (is.camera[1] - was.camera[1]) * (is.camera[1] - was.camera[1]) +
                                        (is.camera[2] - was.camera[2]) * (is.camera[2] - was.camera[2]));
    if (camera_step <= CAMERA_STEP * static_cast<float>(span))
        for (int i = 0; i < 3; i++)
            out->camera[i] = lerp(was.camera[i], is.camera[i], f);
    out->backdrop = blend_value(was.backdrop, is.backdrop, ANGLE_STEP, f);
    out->sphere = blend_value(was.sphere, is.sphere, ANGLE_STEP, f);
    out->twist = blend_value(was.twist, is.twist, TWIST_STEP, f);
    for (int i = 0; i < NUM_BUBBLES; i++) {
        const vec3 d = vec3_sub(is.bubbles[i], was.bubbles[i]);
        // Only the distance can show that a bubble was placed anew, and such a bubble appears at
        // its new place at once.
        if (vec3_length(&d) <= BUBBLE_STEP * static_cast<float>(span))
            out->bubbles[i] = vec3_add(was.bubbles[i], vec3_scale(d, f));
    }
    blend(&out->ship, was.ship, is.ship, SHIP_STEP, f);
    // The roll is not part of place, so it needs the same test again; otherwise a new ship would
    // roll in from the old one's attitude.
    if (same(was.ship, is.ship, SHIP_STEP))
        out->ship_roll = lerp_angle(was.ship_roll, is.ship_roll, f);
    for (int i = 0; i < MAX_FOES; i++)
        blend(&out->foes[i].at, was.foes[i].at, is.foes[i].at, FOE_STEP, f);
    for (int i = 0; i < MAX_MISSILES; i++) {
        const missile_place &a = was.missiles[i], &b = is.missiles[i];
        missile_place &o = out->missiles[i];
        if (a.kind == b.kind)
            blend(&o.at, a.at, b.at, MISSILE_STEP, f);
        // This has to follow the blend, since it copies the blended position; the trail then
        // starts at the missile as drawn and not ahead of it.
        if (b.trail_at_head)
            o.trail_head = o.at.pos;
    }
    for (int i = 0; i < MAX_BOMBS; i++)
        blend(&out->bombs[i], was.bombs[i], is.bombs[i], BOMB_STEP, f);
    for (int i = 0; i < MAX_POWERUPS; i++)
        blend(&out->powerups[i], was.powerups[i], is.powerups[i], POWERUP_STEP, f);
    for (int i = 0; i < MAX_LASER_BEAMS; i++)
        if (was.beams[i].points == is.beams[i].points) // a new bounce point turns the corner at once
            blend(&out->beams[i].at, was.beams[i].at, is.beams[i].at, BEAM_STEP, f);
    // Skipping dead particles only saves work: out already holds their copy from is.
    for (int k = 0; k < MAX_PARTICLES; k++)
        if (is.particles[k].alive)
            blend(&out->particles[k], was.particles[k], is.particles[k], PARTICLE_STEP, f);
    for (int i = 0; i < MAX_EXPLOSIONS; i++) {
        const explosion_place &a = was.explosions[i], &b = is.explosions[i];
        explosion_place &o = out->explosions[i];
        // Size and position are blended together or not at all, so a new explosion in an old slot
        // does not take over the old one's size.
        if (same(a.at, b.at, PARTICLE_STEP)) {
            blend(&o.at, a.at, b.at, PARTICLE_STEP, f);
            o.size = lerp(a.size, b.size, f);
        }
    }
    for (int i = 0; i < MAX_IN_GAME_TEXTS; i++)
        blend(&out->texts[i], was.texts[i], is.texts[i], TEXT_STEP, f);
}

} // namespace

// Has to run before the tick changes anything, and outside a begun frame, or the blended positions
// would be noted as the world's own.
void motion_before_tick() {
    note(&before);
    noted = true;
}

// Clears only the flag: a frame already begun is still put back by motion_end_frame, which looks
// at moved.
void motion_forget() {
    noted = false;
}

void motion_set_tick_span(int ticks) {
    // A span of 0 would shrink each distance limit to nothing and make same demand an unchanged
    // age, so anything below 1 counts as 1.
    span = ticks > 0 ? ticks : 1;
}

void motion_begin_frame(float fraction, bool new_tick) {
    // The fraction and the flag are kept even when nothing is noted, so motion_between follows
    // them in either case.
    frame_fraction = fraction;
    frame_new_tick = new_tick;
    if (!noted)
        return;
    // The true world must be saved before apply overwrites it. Each begin needs its end before the
    // next tick or the next begin, or kept would take in blended positions and the simulation
    // would go on from them.
    note(&kept);
    // Fraction 0 gives the world as noted before the tick and 1 the world after it, so the picture
    // runs up to one span behind the simulation.
    blend_world(before, kept, fraction, &between);
    apply(between);
    moved = true;
}

// Without a matching begin this only resets the fraction and the flag, which makes motion_between
// return its value argument outside a frame.
void motion_end_frame() {
    if (moved)
        apply(kept);
    moved = false;
    frame_fraction = 1.f;
    frame_new_tick = true;
}

float motion_fraction() {
    return frame_fraction;
}

bool motion_frame_shows_new_tick() {
    return frame_new_tick;
}

float motion_between(float previous, float value) {
    // With previous 2, value 4 and a fraction of 0.25 this gives 2.5.
    return lerp(previous, value, frame_fraction);
}
