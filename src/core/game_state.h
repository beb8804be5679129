// The game state tables and the seven switches between them. Every top-level
// state (menus, game, pause, entry, demo, credits) is one table; states change
// only through the switches. The switches are declared here, below every state
// module, and carried out by the calls app installs at start-up, so a state
// module can switch to another without knowing it.
#pragma once

// One top-level state: seven operations, always in this order. Each receives
// its own table; a state that ignores an event supplies a no-op.
struct game_state_table {
    void (*tick)(const game_state_table *self);
    void (*draw)(const game_state_table *self);
    void (*mouse_motion)(const game_state_table *self, int x, int y);
    void (*mouse_button_down)(const game_state_table *self, int x, int y);
    void (*mouse_button_up)(const game_state_table *self, int x, int y);
    void (*key_pressed)(const game_state_table *self, int key);
    void (*pad_input)(const game_state_table *self, int bit);
};

// No-op operations for states that ignore an event.
void state_ignore_tick(const game_state_table *self);
void state_ignore_position(const game_state_table *self, int x, int y);
void state_ignore_key(const game_state_table *self, int key);
void state_ignore_pad(const game_state_table *self, int bit);

extern const game_state_table *current_state;
extern int running; // 1 while the main loop runs; a state sets 0 to quit

// The state switches: each runs its preparation and replaces current_state.
struct state_switch_calls {
    void (*enter_main_menu)();
    void (*start_game)();
    void (*resume_game)();
    void (*enter_pause)();
    void (*enter_high_score_entry)();
    void (*enter_demo)();
    void (*enter_credits)();
    void (*enter_replays)();
    void (*watch_replay)();
};

// Installs the switches (null: none; a switch then ends the program).
void state_switches_install(const state_switch_calls *calls);

void enter_main_menu();
void start_game();
void resume_game();
void enter_pause();
void enter_high_score_entry();
void enter_demo();
void enter_credits();
// The list of replays, and the playback of the one chosen there.
void enter_replays();
void watch_replay();

// While held, the switches do nothing: a recorded game played back runs the
// game's own tick, whose end would otherwise leave the playback.
void state_switches_hold(int on);
