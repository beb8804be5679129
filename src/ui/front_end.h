// The front-end states: the main menu with its intro (the logo fading in over
// the approaching backdrop, then the menu and the high-score table sliding
// in), and the pause menu over the still game. The attract-mode demo that
// starts when the main menu is left alone is app's (demo).
#pragma once

struct game_state_table;
struct menu;

extern const game_state_table main_menu_state;
extern const game_state_table pause_state;

extern menu *main_menu;
extern menu *pause_menu;

// Ticks of the intro: mouse and keys reach the menu only after it.
constexpr int INTRO_TICKS = 40;
// Ticks at the top menu level without input before the demo starts.
constexpr int IDLE_TICKS_BEFORE_DEMO = 300;

// Start-up: builds the main menu with its options tree.
void main_menu_init();
// Start-up, to draw it: the intro's logo.
void main_menu_load_logo();
// Start-up: builds the pause menu with its own options tree.
void pause_menu_init();
// Preparation of enter_main_menu: the intro starts again.
void main_menu_enter();
// The main menu's backdrop scene where it stands, for screens shown in its place.
void main_menu_draw_backdrop();

// What the main-menu state is doing, for tests and tools.
int main_menu_intro_ticks();
int main_menu_idle_ticks();
float main_menu_scene_depth();
int main_menu_table_slide();
