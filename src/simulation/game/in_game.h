// The game controller: one game from "Play" to its end, the game record and
// the inner states, and the game state's tick. The camera is its own module
// (camera.h); the view is drawn by in_game_draw.
#pragma once

#include <cstdint>

struct arena;

// The game record; its 56 bytes are dumped as they lie, so the fields keep this order.
struct game_record {
    int32_t score;
    int32_t lives;     // reserve ships, not counting the one in play
    int32_t foes_left; // foes of the current wave not yet destroyed
    int32_t cur_wave;
    int32_t cur_level;
    int32_t tics;       // ticks of the whole game
    int32_t multiplier; // 1..5
    int32_t wave_timer; // ticks left for the wave
    float cam_x, cam_y, cam_z; // translation applied to the world
    int32_t multiplier_tics;
    int32_t combo_display_tics;
    int32_t combo_display_count;
};

static_assert(sizeof(game_record) == 56, "the game record is dumped as it lies");

extern game_record gc;

enum inner_state_value : int {
    IS_GET_READY = 0,
    IS_IN_GAME = 1,
    IS_SHIP_DESTROYED = 2,
    IS_WAVE_CLEARED = 3,
    IS_WAVE_TRANSITION = 4,
    IS_GAME_OVER_TALLY = 5,
    IS_GAME_OVER = 6,
    IS_HIGH_SCORE_ENTRY = 7,
    IS_LEVEL_CLEARED_TALLY = 8,
    IS_LEVEL_TRANSITION = 9,
};

struct inner_state_record {
    int state;
    int tics; // ticks since the state was entered
};

extern inner_state_record inner_state;
// The arena of the wave being played; null before the first game.
extern arena *current_arena;

// Durations and moments of the inner states, in ticks.
constexpr int WAVE_TICKS = 1350;
constexpr int SHIP_ARRIVES_TICKS = 40;
constexpr int GET_READY_TICKS = 80;
constexpr int SHIP_DESTROYED_TICKS = 100;
constexpr int WAVE_CLEARED_TICKS = 50;
constexpr int WAVE_TRANSITION_TICKS = 70;
constexpr int LAST_WAVE_TRANSITION_TICKS = 35;
constexpr int TALLY_FADE_TICKS = 60;
constexpr int GAME_OVER_TICKS = 150;
constexpr int LEVEL_TRANSITION_TICKS = 80;
constexpr int STARTING_LIVES = 2;

// Start-up, after the levels: refuses a start level or wave the levels do not have.
void game_check_start();
// New-game initialisation, run by start_game.
void game_new();
void level_start();
void wave_start();
void set_inner_state(int state);
// Spends a reserve ship on a fresh ship at the centre.
void ship_lost();
void game_over();
// 0 while the ship, shots, bombs, laser and foes are frozen and hidden.
int entities_active();
// One game tick (the game state's tick).
void game_tick();
void game_key_pressed(int key);
