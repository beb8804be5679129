// The main menu and pause states.
#include "ui/front_end.h"

#include "audio/audio.h"
#include "core/display.h"
#include "core/game_state.h"
#include "core/keys.h"
#include "rendering/fx/background_draw.h"
#include "rendering/game/in_game_draw.h"
#include "rendering/game/motion.h"
#include "rendering/gfx/display_draw.h"
#include "rendering/gfx/render_scale.h"
#include "rendering/gfx/gl_util.h"
#include "rendering/gfx/shader.h"
#include "rendering/text/font_render.h"
#include "simulation/fx/background.h"
#include "ui/highscores_table.h"
#include "ui/menu.h"
#include "ui/options_menu.h"

#include <GL/gl.h>

menu *main_menu = nullptr;
menu *pause_menu = nullptr;

namespace {

// Main menu layout.
constexpr float MAIN_MENU_SCALE = 1.05f;
constexpr float MAIN_MENU_X = 20.f, MAIN_MENU_Y = 160.f;
constexpr float STAGGER_START = -140.f; // units per row: the rows slide in from the left
constexpr float STAGGER_STEP = 10.f;    // units per tick

// The backdrop comes closer from 80 to 50 units, 0.2 per tick.
constexpr float SCENE_START_DEPTH = 80.f;
constexpr float SCENE_END_DEPTH = 50.f;
constexpr float SCENE_APPROACH = 0.2f;
constexpr float SCENE_X = 20.f, SCENE_Y = -5.f;

// The high-score table descends from y 400 to y 20 over 30 ticks after the intro.
constexpr int TABLE_SLIDE_TICKS = 30;
constexpr float TABLE_X = 380.f, TABLE_Y = 20.f, TABLE_DROP = 380.f;

// The logo: a 20 x 20 square 40 units away, a little below the centre.
constexpr float LOGO_HALF_SIZE = 10.f;
constexpr float LOGO_Y = -12.f, LOGO_DEPTH = -40.f;

constexpr float PAUSE_PANEL_COLOR[4] = {0.1f, 0.2f, 0.2f, 0.6f};
constexpr float PAUSE_PANEL_LEFT = 40.f, PAUSE_PANEL_RIGHT = 760.f;

int logo_texture = 0;
int intro_ticks = 0, intro_ticks_before = 0;
int idle_ticks = 0;
float scene_depth = SCENE_START_DEPTH, scene_depth_before = SCENE_START_DEPTH;
int table_slide = TABLE_SLIDE_TICKS, table_slide_before = TABLE_SLIDE_TICKS;

bool intro_over() {
    return intro_ticks > INTRO_TICKS;
}

void quit_action(void *) {
    running = 0;
}
void play_action(void *) {
    start_game();
}
void replays_action(void *) {
    enter_replays();
}
void credits_action(void *) {
    enter_credits();
}

void end_game_action(void *) {
    music_fade_out();
    enter_main_menu();
}

void continue_action(void *) {
    resume_game();
}

// Main-menu state

void main_menu_tick(const game_state_table *) {
    background_update();
    // The intro's values at the tick before, for frames drawn between ticks.
    scene_depth_before = scene_depth;
    intro_ticks_before = intro_ticks;
    table_slide_before = table_slide;
    main_menu->x_stagger_before = main_menu->x_stagger;
    if (scene_depth > SCENE_END_DEPTH)
        scene_depth -= SCENE_APPROACH;
    intro_ticks++;
    if (intro_over()) {
        if (table_slide > 0)
            table_slide--;
        if (menu_at_top(main_menu)) {
            idle_ticks++;
            if (idle_ticks > IDLE_TICKS_BEFORE_DEMO)
                enter_demo();
        }
        if (main_menu->x_stagger < 0.f)
            main_menu->x_stagger += STAGGER_STEP;
    }
    menu_update(main_menu);
}

void draw_logo() {
    glPushAttrib(GL_ALL_ATTRIB_BITS);
    glDisable(GL_LIGHTING);
    glDisable(GL_CULL_FACE);
    glShadeModel(GL_FLAT);
    glEnable(GL_TEXTURE_2D);
    glBindTexture(GL_TEXTURE_2D, texture_gl_id(logo_texture));
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glPushMatrix();
    glTranslatef(0.f, LOGO_Y, LOGO_DEPTH);
    const float ticks = motion_between(static_cast<float>(intro_ticks_before), static_cast<float>(intro_ticks));
    const float alpha = ticks > INTRO_TICKS ? 1.f : ticks / INTRO_TICKS;
    glColor4f(1.f, 1.f, 1.f, alpha);
    glBegin(GL_QUADS);
    glTexCoord2f(0.f, 1.f);
    glVertex3f(-LOGO_HALF_SIZE, -LOGO_HALF_SIZE, 0.f);
    glTexCoord2f(1.f, 1.f);
    glVertex3f(LOGO_HALF_SIZE, -LOGO_HALF_SIZE, 0.f);
    glTexCoord2f(1.f, 0.f);
    glVertex3f(LOGO_HALF_SIZE, LOGO_HALF_SIZE, 0.f);
    glTexCoord2f(0.f, 0.f);
    glVertex3f(-LOGO_HALF_SIZE, LOGO_HALF_SIZE, 0.f);
    glEnd();
    glPopMatrix();
    glPopAttrib();
}

// The backdrop scene behind the menu, lit; leaves the lighting on.
void draw_backdrop_scene() {
    glMatrixMode(GL_MODELVIEW);
    glPushMatrix();
    glTranslatef(SCENE_X, SCENE_Y, -motion_between(scene_depth_before, scene_depth));
    glEnable(GL_LIGHTING);
    glEnable(GL_LIGHT0);
    lights_setup();
    background_draw(0, 0.f, 0);
    glPopMatrix();
}

void main_menu_draw(const game_state_table *) {
    glPushAttrib(GL_ALL_ATTRIB_BITS);
    draw_backdrop_scene();
    // The logo and the table give way to an open submenu. The logo, a
    // picture in the scene, meets the backdrop's depth as it always did.
    const bool at_top = menu_at_top(main_menu);
    if (at_top)
        draw_logo();
    glPopAttrib();
    // The table and the menu stay sharp at any render scale.
    render_scale_scene_done();
    if (at_top && intro_over()) {
        const float slide =
            motion_between(static_cast<float>(table_slide_before), static_cast<float>(table_slide));
        highscores_draw_table(TABLE_X, TABLE_Y + slide * TABLE_DROP / TABLE_SLIDE_TICKS, slide);
    }
    if (intro_over())
        menu_draw(main_menu);
}

void main_menu_mouse_motion(const game_state_table *, int x, int y) {
    idle_ticks = 0;
    if (intro_over())
        menu_mouse_motion(main_menu, x, y);
}

void main_menu_mouse_down(const game_state_table *, int x, int y) {
    idle_ticks = 0;
    if (intro_over())
        menu_mouse_click(main_menu, x, y);
}

void main_menu_mouse_up(const game_state_table *, int, int) {
    idle_ticks = 0;
}

void main_menu_key(const game_state_table *, int key) {
    idle_ticks = 0;
    if (intro_over())
        menu_key_pressed(main_menu, key);
}

// The pad already works during the intro.
void main_menu_pad(const game_state_table *, int bit) {
    idle_ticks = 0;
    menu_pad_input(main_menu, bit);
}

// Pause state

void pause_tick(const game_state_table *) {
    menu_update(pause_menu);
}

void draw_pause_panel() {
    glPushAttrib(GL_ALL_ATTRIB_BITS);
    glDisable(GL_TEXTURE_2D);
    glDisable(GL_LIGHTING);
    glDisable(GL_CULL_FACE);
    glShadeModel(GL_FLAT);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    display_push_virtual_screen();
    // From the window's top to its bottom, also where it is taller than the virtual screen.
    const float margin = (display_units_height() - VIRTUAL_HEIGHT) * 0.5f;
    glColor4fv(PAUSE_PANEL_COLOR);
    glBegin(GL_QUADS);
    glVertex2f(PAUSE_PANEL_LEFT, -margin);
    glVertex2f(PAUSE_PANEL_RIGHT, -margin);
    glVertex2f(PAUSE_PANEL_RIGHT, VIRTUAL_HEIGHT + margin);
    glVertex2f(PAUSE_PANEL_LEFT, VIRTUAL_HEIGHT + margin);
    glEnd();
    display_pop_virtual_screen();
    glPopAttrib();
}

void pause_draw(const game_state_table *) {
    game_draw();
    draw_pause_panel();
    menu_draw(pause_menu);
}

void pause_mouse_motion(const game_state_table *, int x, int y) {
    menu_mouse_motion(pause_menu, x, y);
}
void pause_mouse_down(const game_state_table *, int x, int y) {
    menu_mouse_click(pause_menu, x, y);
}
// Pause (a pad's Start) goes on with the game from any row; Escape goes
// back out of a submenu and does nothing on the pause menu itself.
void pause_key(const game_state_table *, int key) {
    if (key == KEY_PAUSE)
        continue_action(nullptr);
    else
        menu_key_pressed(pause_menu, key);
}
void pause_pad(const game_state_table *, int bit) {
    menu_pad_input(pause_menu, bit);
}

} // namespace

const game_state_table main_menu_state = {
    main_menu_tick,     main_menu_draw, main_menu_mouse_motion, main_menu_mouse_down,
    main_menu_mouse_up, main_menu_key,  main_menu_pad,
};

const game_state_table pause_state = {
    pause_tick, pause_draw, pause_mouse_motion, pause_mouse_down, state_ignore_position,
    pause_key,  pause_pad,
};

void main_menu_init() {
    main_menu =
        menu_new("main", font_medium, MAIN_MENU_SCALE, MENU_LAYOUT_LEFT, MAIN_MENU_X, MAIN_MENU_Y);
    menu_add_action(main_menu, "Play", play_action, nullptr);
    menu_add_action(main_menu, "Replays", replays_action, nullptr);
    menu_add_action(main_menu, "Credits", credits_action, nullptr);
    options_menu_build(main_menu);
    menu_add_separator(main_menu);
    menu_add_action(main_menu, "Quit", quit_action, nullptr);
}

void main_menu_draw_backdrop() {
    glPushAttrib(GL_ALL_ATTRIB_BITS);
    draw_backdrop_scene();
    glPopAttrib();
}

void main_menu_load_logo() {
    logo_texture = texture_load_png("intro-logo.png");
}

void pause_menu_init() {
    pause_menu = menu_new("in_game", font_medium, 1.0f, MENU_LAYOUT_CENTERED, -1.f, -1.f);
    menu_add_action(pause_menu, "QUIT", quit_action, nullptr);
    options_menu_build(pause_menu);
    menu_add_action(pause_menu, "END GAME", end_game_action, nullptr);
    menu_add_action(pause_menu, "CONTINUE", continue_action, nullptr);
}

void main_menu_enter() {
    table_slide = table_slide_before = TABLE_SLIDE_TICKS;
    intro_ticks = intro_ticks_before = 0;
    scene_depth = scene_depth_before = SCENE_START_DEPTH;
    idle_ticks = 0;
    background_reset();
    main_menu->x_stagger = main_menu->x_stagger_before = STAGGER_START;
}

int main_menu_intro_ticks() {
    return intro_ticks;
}
int main_menu_idle_ticks() {
    return idle_ticks;
}
float main_menu_scene_depth() {
    return scene_depth;
}
int main_menu_table_slide() {
    return table_slide;
}
