// Front-end states. Until the menus land, the main menu is a plain screen:
// Return starts a game and Escape quits; in the pause screen Return continues
// and Escape ends the game.
#include "ui/front_end.h"

#include "app/game_state.h"

#include <GL/gl.h>
#include <SDL/SDL.h>

namespace {

void main_menu_draw(const game_state_table *) {
    glClearColor(0.02f, 0.05f, 0.12f, 1.f);
    glClear(GL_COLOR_BUFFER_BIT);
    glClearColor(0.f, 0.f, 0.f, 0.f);
}

void main_menu_key(const game_state_table *, int key) {
    if (key == SDLK_RETURN)
        start_game();
    else if (key == SDLK_ESCAPE)
        running = 0;
}

void pause_key(const game_state_table *, int key) {
    if (key == SDLK_RETURN)
        resume_game();
    else if (key == SDLK_ESCAPE)
        enter_main_menu();
}

void demo_key(const game_state_table *, int) { enter_main_menu(); }

} // namespace

const game_state_table main_menu_state = {
    state_ignore_tick,     main_menu_draw, state_ignore_position, state_ignore_position,
    state_ignore_position, main_menu_key,  state_ignore_pad,
};

const game_state_table pause_state = {
    state_ignore_tick,     state_ignore_tick, state_ignore_position, state_ignore_position,
    state_ignore_position, pause_key,         state_ignore_pad,
};

const game_state_table demo_state = {
    state_ignore_tick,     state_ignore_tick, state_ignore_position, state_ignore_position,
    state_ignore_position, demo_key,          state_ignore_pad,
};

void main_menu_enter() {}
