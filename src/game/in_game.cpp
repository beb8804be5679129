// The game state. Until the game controller lands, a game is an empty arena
// that Escape pauses.
#include "game/in_game.h"

#include "app/main.h"

#include <SDL/SDL.h>

namespace {

void game_key_pressed(const game_state_table *, int key) {
    if (key == SDLK_ESCAPE)
        enter_pause();
}

} // namespace

const game_state_table game_state = {
    state_ignore_tick,     state_ignore_tick,     state_ignore_position, state_ignore_position,
    state_ignore_position, game_key_pressed, state_ignore_pad,
};

void game_new() {}
