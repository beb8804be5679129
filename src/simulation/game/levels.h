// Level files ("level-%d.txt"): each is a list of waves, every wave with its
// arena, its limit on foes alive at once and its schedule of spawn events.
// Both levels are read at start-up into levels[2] and live until exit.
#pragma once

#include "util/vec.h"

#include <cstdint>
#include <string>

struct list;

constexpr int NUM_LEVELS = 2;
constexpr int MAX_ARENA_VERTS = 20;
constexpr int NUM_FOE_TYPES = 8;
constexpr int NUM_POWERUP_TYPES = 8;

// The spawn pattern of an event.
enum event_kind : int32_t {
    EVENT_CIRCLE = 0,
    EVENT_CLUSTER = 1,
    EVENT_WALL = 2,
};

struct arena {
    int32_t num_verts;
    vec2 verts[MAX_ARENA_VERTS]; // world units, counter-clockwise around the origin
    vec2 center;                 // place on the backdrop sphere: x tilt, y turn, degrees
    int32_t border_style;        // level index mod 2, set at start-up
};

struct event {
    int32_t kind;         // event_kind
    int32_t foe_type;     // 0..7
    int32_t time;         // play tick at which the event fires
    int32_t foe_count;    // foes it releases
    vec2 *center;         // pattern centre in world units; null when absent
    float radius;         // pattern radius in world units
    int32_t wall;         // arena wall of a wall event
    int32_t powerup_type; // carried by the event's last foe; -1 for none
};

struct wave {
    int32_t foe_count; // sum over the events
    int32_t max_foes;  // most foes alive at once
    char *label;       // null when absent
    struct arena *arena;
    list *events; // of event records, in file order
};

struct level {
    int32_t num_waves;
    wave **waves;
};

extern level *levels[NUM_LEVELS];

// Parses a level file; a file without any wave gives null. Every error is fatal.
level *level_load(const char *path);
// The file of level index: "level-0.txt", "level-1.txt".
std::string level_file_name(int index);
// Loads "level-0.txt" and "level-1.txt" into levels; the odd level is turned
// to the far side of the backdrop (180 degrees added to every arena's turn)
// and every arena gets its level's border style.
void levels_load();
// The game never frees its levels; tools and fuzzing do.
void level_free(level *l);
void levels_free();
