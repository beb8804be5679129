// The eight kinds of foe: the words of the foe record each kind owns, and the
// kind table with every kind's size, speed, score and its operations (the
// drawing of each kind is foe_kinds_draw's own table).
// Five behaviours cover the eight kinds: ducks drift; jarheads (and bombers,
// which also drop bombs) chase and, when shot, usually spin out and burst;
// brutes take ten hits and are knocked back; evolved ducks chase with a
// glowing trail; ninjas hunt like evolved ducks, take ten hits and after each
// one spin and dash.
#pragma once

#include "core/settings.h"
#include "util/vec.h"

#include <cstdint>

struct foe;

enum foe_type_value : int32_t {
    FOE_SITTING_DUCK = 0,
    FOE_JARHEAD = 1,
    FOE_BRUTE = 2,
    FOE_EVOLVED_DUCK = 3,
    FOE_NINJA = 4,
    FOE_FAST_DUCK = 5,
    FOE_FAST_JARHEAD = 6,
    FOE_BOMBER = 7,
};

constexpr int FOE_TRAIL_POINTS = 20;
constexpr int BRUTE_HIT_POINTS = 10;
constexpr int NINJA_HIT_POINTS = 10;
constexpr int JARHEAD_BURST_TICKS = 30; // from the hit to the burst
constexpr int NINJA_SPIN_TICKS = 15;
constexpr int BRUTE_FLASH_TICKS = 10;    // a hit brute flashes and smokes this long
constexpr int BOMBER_QUIET_TICKS = 30;   // a bomb is possible once more have passed
constexpr float SMALL_FOE_RADIUS = 0.4f; // what a brute or ninja is hit and hurts with

// hit_state of a jarhead, fast jarhead or bomber.
constexpr int32_t JARHEAD_CHASING = 0;
constexpr int32_t JARHEAD_SPINNING = 1;
// mode of a ninja.
constexpr int32_t NINJA_HUNTING = 0;
constexpr int32_t NINJA_SPINNING = 1;

// The kind's own words of the record (words 13 to 62), by kind.
struct jarhead_words {
    int32_t hit_state;
    int32_t countdown;  // ticks left before a hit jarhead bursts
    vec2 push;          // added to vel each tick while spinning
    float turn;         // radians of rotation of vel per tick while spinning
    int32_t bomb_ticks; // bombers: ticks since the last bomb
};

struct brute_words {
    int32_t hit_points;
    int32_t last_hit_tick; // gc.tics of the last hit, -1 for none
};

// Evolved ducks use the trail, its turn rate and texture; ninjas all of it.
struct hunter_words {
    int32_t trail_count; // valid trail points, 0..20
    int32_t trail_head;  // index of the newest point
    vec2 trail[FOE_TRAIL_POINTS];
    float turn_rate;       // largest steering turn per tick, radians
    int32_t trail_texture; // texture handle
    int32_t mode;
    int32_t countdown; // ticks of spinning left
    vec2 push;
    float turn;
    int32_t hit_points;
};

constexpr int FOE_KIND_WORDS = 50;
static_assert(sizeof(hunter_words) == FOE_KIND_WORDS * 4, "a hunter fills the kind's words");

union foe_kind_words {
    jarhead_words jarhead;
    brute_words brute;
    hunter_words hunter;
    int32_t raw[FOE_KIND_WORDS];
};

// One row of the kind table.
struct foe_type {
    float radius; // world units: walls, repulsion and (most kinds) hits
    float speed;  // world units per tick
    int32_t score;
    void (*update)(foe *f);                // once per tick
    int (*hit)(foe *f, const vec2 *point); // 1 when a shot at point is taken
    void (*on_spawn)(foe *f); // right after the foe is placed
};

extern const foe_type foe_types[NUM_FOE_KINDS];

// For tests: whether the brute flashes from a hit, and the trail's brightness
// (0 hides it) for the foe's speed.
int foe_kinds_brute_recently_hit(const foe *f);
float foe_kinds_trail_brightness(const foe *f);
