// Gameplay tunables and asset names from "settings.txt": the records built
// from its blocks, the kind tables they are bound to by name, and the checks
// the resource loaders run on them at start-up.
#pragma once

#include <cstdint>

struct mat4;

// The settings file, in the data folder.
constexpr const char *SETTINGS_FILE = "settings.txt";

constexpr int NUM_MISSILE_KINDS = 3;
constexpr int NUM_POWERUP_KINDS = 8;
constexpr int NUM_FOE_KINDS = 8;

// The names a block's "def" must carry to fill each slot; the indices are the
// kind numbers used everywhere.
inline constexpr const char *missile_kind_names[NUM_MISSILE_KINDS] = {"standard", "power",
                                                                      "homing"};
inline constexpr const char *powerup_kind_names[NUM_POWERUP_KINDS] = {
    "extra-cannon", "bouncy-shots", "side-cannon",    "power-shots",
    "shield",       "extra-ship",   "homing-missile", "laser"};
inline constexpr const char *foe_kind_names[NUM_FOE_KINDS] = {
    "sitting-duck", "jarhead",   "brute",        "evolved-duck",
    "ninja",        "fast-duck", "fast-jarhead", "bomber"};

// An image drawn as a flat quad.
struct sprite_settings {
    char *name;          // from a "def" directly in front of "sprite"; null when none
    char *source;        // PNG file, relative to the data directory
    float width, height; // arena units
    float *color;        // red, green, blue, alpha
};

// A floating text shown when a power-up is collected.
struct text_settings {
    char *string;
    float scale;
    float *color;
    int32_t ttl; // ticks
};

struct powerup_settings {
    int32_t ttl; // ticks a dropped power-up stays in the arena
    sprite_settings *sprite;
    text_settings *text;
};

struct missile_settings {
    float speed;             // distance per tick
    int32_t refire_interval; // stored; the firing cadence is fixed
    sprite_settings *sprite;
};

struct mesh_settings {
    mat4 *transform; // row-major, as written
    char *source;    // OBJ file, relative to the data directory
};

struct ship_settings {
    float speed; // distance per tick
    mesh_settings *mesh;
    sprite_settings *shield_sprite; // only a sprite named "shield"
};

// The "general-settings" block: seventeen 32-bit words in this order. The
// command-line and capability flags are never set by the file; start-up
// writes them.
struct general_settings {
    int32_t god_mode;
    int32_t background;
    int32_t random_foes;
    int32_t sound;
    int32_t start_level;
    int32_t start_wave;
    int32_t all_powerups;
    int32_t dump_stick;
    int32_t playback_stick;
    int32_t dump_yuv;
    int32_t has_vbo;
    int32_t has_fbo;
    int32_t has_pbuffer;
    int32_t has_render_texture;
    int32_t unused;
    int32_t serialization;
    float *water_color; // red, green, blue, alpha
};

// The records of the last load. The ship record will hold its settings
// pointer itself once the ship exists; until then it lives here.
extern general_settings *general_settings_record;
extern ship_settings *ship_settings_record;
extern missile_settings *missile_settings_table[NUM_MISSILE_KINDS];
extern powerup_settings *powerup_settings_table[NUM_POWERUP_KINDS];
extern mesh_settings *foe_mesh_table[NUM_FOE_KINDS];

// Parses the file, binds its named blocks to the tables and refuses records
// the game could not use; every error is fatal. Replaces an earlier load.
void settings_load(const char *path);
// Releases every record of the last load and empties the tables; the game
// never calls it, tests and fuzzing do.
void settings_free();

// The presence checks the resource loaders make at start-up, each ending the
// program when its records are missing.
void settings_check_foes();
void settings_check_ship();
void settings_check_powerups();
void settings_check_missiles();
