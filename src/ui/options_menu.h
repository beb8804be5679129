// The options menus, hung under the main menu and the pause menu (one copy
// each, both changing the one options record): the control type, binding
// each control to a key or pad direction, the display settings, which are
// collected and applied together by "Apply Changes" (a resolution or
// full-screen change rebuilds the window and every OpenGL resource), the
// music and effects volumes, heard at once, and "Save Replays".
#pragma once

struct display_size;
struct menu;

// Appends "Options" to parent and builds the tree below it.
void options_menu_build(menu *parent);
// Hides the four fire rows of a Controls menu while the mouse aims and fires.
void controls_refresh(menu *m);
// On opening a Display menu: takes the pending values from the options and
// hides "Apply Changes" until something changes.
void display_enter(menu *m);
// Applies the pending display values and hides "Apply Changes".
void apply_changes();
// Opens the display as asked (full screen at full, or a window of window's
// size; the other size is kept for later) and builds the water at the given
// detail, rebuilding only what differs from the display as it is. True when
// the display was opened anew.
bool options_apply_display(int fullscreen, display_size full, display_size window,
                           int water_detail);

// The name of a key symbol (the game's, as options.txt keeps them) as the
// menus show it; "" for codes without one.
const char *options_menu_key_name(int code);
