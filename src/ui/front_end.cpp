// Front-end states. Until the menus land, the main menu is the backdrop
// drawing nearer: Return starts a game and Escape quits; in the pause screen
// Return continues and Escape ends the game.
#include "ui/front_end.h"

#include "app/game_state.h"
#include "fx/background.h"
#include "gfx/shader.h"

#include <GL/gl.h>
#include <SDL/SDL.h>

namespace {

float scene_depth = 80.f; // world units from the eye to the backdrop, falling to 50

void main_menu_tick(const game_state_table *) {
    background_update();
    if (scene_depth > 50.f)
        scene_depth -= 0.2f;
}

void main_menu_draw(const game_state_table *) {
    glPushAttrib(GL_ALL_ATTRIB_BITS);
    glMatrixMode(GL_MODELVIEW);
    glPushMatrix();
    glTranslatef(20.f, -5.f, -scene_depth);
    glEnable(GL_LIGHTING);
    glEnable(GL_LIGHT0);
    lights_setup();
    background_draw(0, 0.f, 0);
    glPopMatrix();
    glPopAttrib();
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
    main_menu_tick,        main_menu_draw, state_ignore_position, state_ignore_position,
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

void main_menu_enter() {
    scene_depth = 80.f;
    background_reset();
}
