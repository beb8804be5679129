// The state switches and the no-op operations shared by the state tables.
#include "core/game_state.h"

#include "app/demo.h"
#include "simulation/game/in_game.h"
#include "ui/credits.h"
#include "ui/front_end.h"
#include "ui/highscores.h"

const game_state_table *current_state = nullptr;
int running = 0;

void state_ignore_tick(const game_state_table *) {}
void state_ignore_position(const game_state_table *, int, int) {}
void state_ignore_key(const game_state_table *, int) {}
void state_ignore_pad(const game_state_table *, int) {}

void enter_main_menu() {
    main_menu_enter();
    current_state = &main_menu_state;
}

void start_game() {
    game_new();
    current_state = &game_state;
}

void resume_game() { current_state = &game_state; }

void enter_pause() { current_state = &pause_state; }

void enter_high_score_entry() {
    high_score_entry_reset();
    current_state = &high_score_entry_state;
}

void enter_demo() {
    demo_enter();
    current_state = &demo_state;
}

void enter_credits() {
    credits_enter();
    current_state = &credits_state;
}
