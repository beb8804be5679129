// Menu trees: the main menu, the pause menu and the options submenus are
// built from a few kinds of item. A state owns one root menu and forwards its
// tick, draw and input to it; the innermost open submenu is the one shown and
// navigated, by pointer, keyboard or pad, and a control row can capture the
// next key or pad direction. Rows are laid out on the 800 x 600 virtual screen.
#pragma once

#include <vector>

struct font_render_info;
struct menu;

enum menu_item_type : int {
    MI_SUBMENU = 0,
    MI_ACTION = 1,
    MI_VALUE = 2,
    MI_SEPARATOR = 3,
    MI_LABEL = 4,
    MI_DEFINE_KEY = 5,
};

enum menu_layout : int {
    MENU_LAYOUT_LEFT = 0,     // rows left-aligned at the menu's x
    MENU_LAYOUT_CENTERED = 1, // rows centred on x = 400
};

using menu_action_fn = void (*)(void *data);
using menu_value_fn = const char *(*)(void *data);
// Returns nonzero when it accepts the captured key or pad bit.
using menu_capture_fn = int (*)(int code, void *data);
using menu_enter_fn = void (*)(menu *m);
// Steps a value row's value down (step -1) or up (+1).
using menu_adjust_fn = void (*)(int step, void *data);

struct menu_item {
    int type;
    char *text;  // own copy; null for separators
    int enabled; // a disabled item is neither drawn nor selectable but keeps its row
    menu *parent;
    float highlight; // 0 to 1
    float highlight_before; // at the tick before, for frames drawn between ticks
    menu_action_fn on_activate;
    void *activate_data;
    menu_value_fn value_text;
    void *value_data;
    menu_capture_fn on_key;
    void *key_data;
    menu_capture_fn on_pad;
    void *pad_data;
    menu *submenu;
    menu_adjust_fn on_adjust; // value rows that Left and Right step, with activate_data; or null
};

struct menu {
    char *name; // own copy
    const font_render_info *font;
    float row_height;               // 1.5 x scale x font size
    std::vector<menu_item *> items; // owned
    menu_item *selected;
    menu *parent;
    menu *open_submenu;
    float x, y; // top left of the rows, or -1 in either for automatic centring
    float scale;
    int layout;
    int waiting_for_key;
    menu_enter_fn on_enter;
    float x_stagger; // row i (from 1) is drawn trunc(i x x_stagger) units to the right
    float x_stagger_before; // at the tick before, for frames drawn between ticks
};

// Construction. Items go at the end; the first selectable item added starts
// selected with its highlight full.
menu *menu_new(const char *name, const font_render_info *font, float scale, int layout, float x,
               float y);
// Frees a menu with its items and every submenu under it.
void menu_free(menu *m);
// A centred submenu opened by a new MI_SUBMENU item with the same text.
menu *menu_add_submenu(menu *m, const char *text, float scale, int layout);
menu_item *menu_add_separator(menu *m);
menu_item *menu_add_label(menu *m, const char *text);
menu_item *menu_add_action(menu *m, const char *text, menu_action_fn on_activate,
                           void *activate_data);
// "Go Back": closes m and shows its parent.
menu_item *menu_add_back_item(menu *m);
menu_item *menu_add_value_item(menu *m, const char *text, menu_action_fn on_activate,
                               void *activate_data, menu_value_fn value_text, void *value_data);
menu_item *menu_add_key_item(menu *m, const char *text, menu_value_fn value_text, void *value_data,
                             menu_capture_fn on_key, void *key_data, menu_capture_fn on_pad,
                             void *pad_data);

// Lets Left and Right (and the pad's move-left and move-right directions)
// step a value row's value, with the row's activate_data.
void menu_set_adjust(menu_item *mi, menu_adjust_fn on_adjust);

// Use by states. All but menu_update act on the innermost open menu of root.
// Once per tick: highlights rise or fade by a quarter, in the whole tree.
void menu_update(menu *root);
void menu_draw(menu *root);
// These return 1 when the selection changed, an item was activated, or the
// key or pad bit was taken.
int menu_mouse_motion(menu *root, int x, int y);
int menu_mouse_click(menu *root, int x, int y);
int menu_key_pressed(menu *root, int key);
int menu_pad_input(menu *root, int bit);
bool menu_at_top(const menu *m);

// The pieces the operations above are made of.
menu *menu_innermost(menu *root);
bool menu_item_is_selectable(const menu_item *mi);
// The row's text, with the value after the label for value and key rows. The
// buffer is shared: valid until the next call.
const char *menu_item_display_text(const menu_item *mi);
int menu_item_height(const menu_item *mi);
struct menu_point {
    int x, y;
};
// Top left of the rows: the menu's x and y, or centred on the screen.
menu_point menu_origin(const menu *m);
// The horizontal shift of row i (from 1): trunc(i x x_stagger).
int menu_row_stagger(const menu *m, int i);
// The item under a pointer position in window pixels, or null.
menu_item *menu_item_at(const menu *m, int x, int y);
void menu_select(menu *m, menu_item *mi);
void menu_select_next(menu *m);
void menu_select_previous(menu *m);
void menu_item_activate(menu_item *mi);
void menu_activate_selected(menu *m);
void menu_go_back(menu *m);
