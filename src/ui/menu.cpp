// Menu trees: construction, the highlight animation, drawing the innermost
// open menu, and navigation by pointer, keyboard and pad with key capture.
#include "ui/menu.h"

#include "audio/audio.h"
#include "core/display.h"
#include "core/input.h"
#include "core/keys.h"
#include "core/options.h"
#include "rendering/game/motion.h"
#include "rendering/gfx/display_draw.h"
#include "rendering/text/font_render.h"
#include "util/fatal.h"

#include <GL/gl.h>
#include <cstdio>
#include <cstring>

namespace {

constexpr int SELECT_SOUND = 2;         // "shot-1.wav"
constexpr int ACTIVATE_SOUND = 3;       // "shot-2.wav"
// A quarter is exact in binary, so repeated steps land on exactly 0 and 1, and menu_update can
// test against those ends without clamping.
constexpr float HIGHLIGHT_STEP = 0.25f; // per tick: four ticks to rise or fade fully
constexpr int DISPLAY_TEXT_SIZE = 256;
constexpr int PEN_LINE_OFFSET = 26; // the pen line of the first row below the rows' top
constexpr float SEPARATOR_FRACTION = 0.333f;
constexpr float CENTER_X = 400.f;
constexpr float TEXT_DROP = 8.f; // glyphs hang below the pen line by this much, unscaled
constexpr float LABEL_COLOR[3] = {0.2f, 0.2f, 1.0f};
constexpr float LABEL_SIZE = 1.16f;
constexpr float HIGHLIGHT_COLOR[3] = {1.0f, 1.0f, 0.1f};
constexpr float CAPTURE_COLOR[3] = {1.0f, 0.1f, 0.1f};
constexpr float HIGHLIGHT_SIZE = 1.12f;

// Filled by menu_item_display_text for value and key rows. Each such call overwrites the last
// text, so a caller must finish with one row's text before asking for another's.
char display_text[DISPLAY_TEXT_SIZE];

char *copy_text(const char *text) {
    if (!text)
        return nullptr;
    char *copy = new char[std::strlen(text) + 1];
    std::strcpy(copy, text);
    return copy;
}

menu_item *add_item(menu *m, int type, const char *text) {
    // The parentheses zero the whole item, so callbacks, data pointers and submenu stay null until
    // the menu_add_ function that called sets the ones its type needs.
    menu_item *mi = new menu_item();
    mi->type = type;
    mi->text = copy_text(text);
    mi->enabled = 1;
    mi->parent = m;
    m->items.push_back(mi);
    // Only the first selectable row gets here with nothing selected. Both highlight values are
    // set, so it starts fully lit instead of fading in.
    if (!m->selected && menu_item_is_selectable(mi)) {
        m->selected = mi;
        mi->highlight = mi->highlight_before = 1.f;
    }
    return mi;
}

bool has_value(const menu_item *mi) {
    return mi->type == MI_VALUE || mi->type == MI_DEFINE_KEY;
}

int position_of(const menu *m, const menu_item *mi) {
    for (size_t i = 0; i < m->items.size(); i++)
        if (m->items[i] == mi)
            return static_cast<int>(i);
    return -1;
}

// Steps from the selected item by step (+1 or -1), wrapping, to the next
// selectable item; the selected item itself is reached last.
void select_step(menu *m, int step) {
    const int count = static_cast<int>(m->items.size());
    // With nothing selected there is no place to step from, so both directions pick the first
    // selectable row.
    if (!m->selected) {
        for (menu_item *mi : m->items)
            if (menu_item_is_selectable(mi)) {
                menu_select(m, mi);
                return;
            }
        return;
    }
    const int start = position_of(m, m->selected);
    for (int n = 1; n <= count; n++) {
        // The % operator keeps the sign of a negative left side, hence the second addition. With 5
        // rows, start 0 and step -1, n = 1 gives (-1 + 5) % 5 = 4, the last row. At n = count the
        // index is start again, so a selected row that has been disabled is left selected only if
        // no other row can take over.
        menu_item *mi = m->items[((start + step * n) % count + count) % count];
        if (menu_item_is_selectable(mi)) {
            menu_select(m, mi);
            return;
        }
    }
}

int total_height(const menu *m) {
    int total = 0;
    // Disabled rows count too, because menu_draw and menu_item_at also leave their space in place.
    for (const menu_item *mi : m->items)
        total += menu_item_height(mi);
    return total;
}

void draw_item(const menu *m, const menu_item *mi, int pen_y, int stagger) {
    float size;
    if (mi->type == MI_LABEL) {
        glColor4f(LABEL_COLOR[0], LABEL_COLOR[1], LABEL_COLOR[2], 1.f);
        size = LABEL_SIZE;
    } else {
        // h runs from 0 (plain white, size 1) to 1 (the target colour, size 1.12). Halfway to the
        // highlight colour, blue is 0.5 + 0.5 * 0.1 = 0.55 and the size is 1.06.
        const float h = motion_between(mi->highlight_before, mi->highlight);
        // The choice is made for the whole menu, so a row still fading out takes on the capture
        // colour as well while a key is awaited.
        const float *target = m->waiting_for_key ? CAPTURE_COLOR : HIGHLIGHT_COLOR;
        glColor4f((1.f - h) + h * target[0], (1.f - h) + h * target[1], (1.f - h) + h * target[2],
                  1.f);
        size = (1.f - h) * 1.f + h * HIGHLIGHT_SIZE;
    }
    const float s = size * m->scale;
    const char *text = menu_item_display_text(mi);
    glPushMatrix();
    if (m->layout == MENU_LAYOUT_CENTERED) {
        glTranslatef(CENTER_X, static_cast<float>(pen_y), 0.f);
        // Scaling after the move to the centre line makes a row grow about that line. The offsets
        // that follow are therefore in unscaled text units, as font_text_width gives them.
        glScalef(s, s, s);
        // Value rows end their label at the centre line and start the value there.
        const float tx = has_value(mi)
                             ? -static_cast<float>(font_text_width(m->font, "%s", mi->text))
                             : -0.5f * static_cast<float>(font_text_width(m->font, "%s", text));
        glTranslatef(tx + static_cast<float>(stagger), TEXT_DROP, 0.f);
    } else {
        glTranslatef(static_cast<float>(stagger) + m->x, static_cast<float>(pen_y), 0.f);
        glScalef(s, s, s);
        glTranslatef(0.f, TEXT_DROP, 0.f);
    }
    // The text goes through "%s" because it may hold a percent sign itself, as the render scale
    // row's "100 %" does.
    font_draw_text(m->font, 0, 0, 1.f, "%s", text);
    glPopMatrix();
}

// Left and Right on a row that steps its value; false on any other row.
bool adjust_selected(menu *m, int step) {
    menu_item *mi = m->selected;
    if (!mi || !mi->on_adjust || !menu_item_is_selectable(mi))
        return false;
    // The callback reports nothing back. At the end of a range, such as adjust_volume at
    // MAX_VOLUME, the value stays but the key still counts as taken and the sound still plays.
    mi->on_adjust(step, mi->activate_data);
    sound_play(ACTIVATE_SOUND); // heard at the new level when the row sets the effects' volume
    return true;
}

void check_layout(int layout) {
    if (layout != MENU_LAYOUT_LEFT && layout != MENU_LAYOUT_CENTERED)
        GAME_ASSERT(0);
}

} // namespace

menu *menu_new(const char *name, const font_render_info *font, float scale, int layout, float x,
               float y) {
    menu *m = new menu();
    m->name = copy_text(name);
    // The font is borrowed: submenus share the pointer and menu_free leaves it alone, so it must
    // outlive the whole tree.
    m->font = font;
    // For example, font size 16 at scale 0.8 gives 16 * 2.4 * 0.5 = 19.2. The fraction is dropped
    // later, in menu_item_height.
    m->row_height = static_cast<float>(font->size) * (scale * 3.f) * 0.5f;
    m->x = x;
    m->y = y;
    m->scale = scale;
    m->layout = layout;
    return m;
}

void menu_free(menu *m) {
    if (!m)
        return;
    // A submenu is owned by the item that opens it, so this recursion reaches open and closed ones
    // alike. Items without a submenu pass null, which returns at once, and a separator's null text
    // is harmless to delete[].
    for (menu_item *mi : m->items) {
        menu_free(mi->submenu);
        delete[] mi->text;
        delete mi;
    }
    delete[] m->name;
    delete m;
}

menu *menu_add_submenu(menu *m, const char *text, float scale, int layout) {
    // The two -1 values ask menu_origin for automatic centring. The text is copied twice, as the
    // submenu's name and as the opening row's label, and each copy is freed on its own.
    menu *sub = menu_new(text, m->font, scale, layout, -1.f, -1.f);
    sub->parent = m;
    menu_item *mi = add_item(m, MI_SUBMENU, text);
    mi->submenu = sub;
    return sub;
}

menu_item *menu_add_separator(menu *m) {
    return add_item(m, MI_SEPARATOR, nullptr);
}

menu_item *menu_add_label(menu *m, const char *text) {
    return add_item(m, MI_LABEL, text);
}

menu_item *menu_add_action(menu *m, const char *text, menu_action_fn on_activate,
                           void *activate_data) {
    menu_item *mi = add_item(m, MI_ACTION, text);
    mi->on_activate = on_activate;
    mi->activate_data = activate_data;
    return mi;
}

menu_item *menu_add_back_item(menu *m) {
    // The lambda captures nothing, so it converts to a plain function pointer; the menu to close
    // travels as the data argument instead.
    return menu_add_action(
        m, "Go Back", [](void *data) { menu_go_back(static_cast<menu *>(data)); }, m);
}

menu_item *menu_add_value_item(menu *m, const char *text, menu_action_fn on_activate,
                               void *activate_data, menu_value_fn value_text, void *value_data) {
    menu_item *mi = add_item(m, MI_VALUE, text);
    mi->on_activate = on_activate;
    mi->activate_data = activate_data;
    mi->value_text = value_text;
    mi->value_data = value_data;
    return mi;
}

menu_item *menu_add_key_item(menu *m, const char *text, menu_value_fn value_text, void *value_data,
                             menu_capture_fn on_key, void *key_data, menu_capture_fn on_pad,
                             void *pad_data) {
    // on_activate stays null for this type: menu_item_activate starts a capture for it and never
    // calls through that pointer.
    menu_item *mi = add_item(m, MI_DEFINE_KEY, text);
    mi->value_text = value_text;
    mi->value_data = value_data;
    mi->on_key = on_key;
    mi->key_data = key_data;
    mi->on_pad = on_pad;
    mi->pad_data = pad_data;
    return mi;
}

void menu_set_adjust(menu_item *mi, menu_adjust_fn on_adjust) {
    mi->on_adjust = on_adjust;
}

void menu_update(menu *root) {
    for (menu_item *item : root->items) {
        GAME_ASSERT(item->parent);
        // The old value must be saved before the step below, since draw_item blends between the
        // two for frames that fall between ticks.
        item->highlight_before = item->highlight;
        if (item == item->parent->selected) {
            if (item->highlight < 1.f)
                item->highlight += HIGHLIGHT_STEP;
        } else if (item->highlight > 0.f) {
            item->highlight -= HIGHLIGHT_STEP;
        }
        if (item->submenu)
            menu_update(item->submenu);
    }
}

void menu_draw(menu *root) {
    display_push_virtual_screen();
    const menu *m = menu_innermost(root);
    check_layout(m->layout);
    const menu_point origin = menu_origin(m);
    int pen_y = origin.y + PEN_LINE_OFFSET;
    // The row number, like the pen line, advances past separators and disabled rows too, so hiding
    // a row does not move the others.
    int i = 1;
    // The rows read over any part of the backdrop or the game behind them.
    font_halo_begin();
    for (const menu_item *mi : m->items) {
        if (mi->type != MI_SEPARATOR && mi->enabled)
            draw_item(m, mi, pen_y,
                      static_cast<int>(static_cast<float>(i) *
                                       motion_between(m->x_stagger_before, m->x_stagger)));
        pen_y += menu_item_height(mi);
        i++;
    }
    font_halo_end();
    display_pop_virtual_screen();
}

int menu_mouse_motion(menu *root, int x, int y) {
    menu *m = menu_innermost(root);
    const menu_item *before = m->selected;
    menu_item *c = menu_item_at(m, x, y);
    // Testing for a different row keeps the selection sound from repeating with every small
    // movement inside the same one.
    if (c && c != m->selected && menu_item_is_selectable(c)) {
        // If another key row is selected during a capture, the capture carries on for that row,
        // because the key handlers read m->selected when the key arrives.
        menu_select(m, c);
        // Pointing at another kind of row gives up a capture.
        if (m->waiting_for_key && c->type != MI_DEFINE_KEY)
            m->waiting_for_key = 0;
    }
    return m->selected != before;
}

int menu_mouse_click(menu *root, int x, int y) {
    menu *m = menu_innermost(root);
    menu_item *c = menu_item_at(m, x, y);
    if (!c || !menu_item_is_selectable(c))
        return 0;
    // The activated callback must not free this menu, since m is used again on the next line. If a
    // submenu was opened, that call works on the submenu and selects the row now under the
    // pointer. If a key row was clicked, it makes sure that row is the selected one, which the
    // capture relies on.
    menu_item_activate(c);
    menu_mouse_motion(m, x, y);
    return 1;
}

int menu_key_pressed(menu *root, int key) {
    menu *m = menu_innermost(root);
    if (m->waiting_for_key) {
        menu_item *mi = m->selected;
        GAME_ASSERT(mi->type == MI_DEFINE_KEY);
        // A pad's buttons bind no key: its B (Escape) gives the capture up,
        // the others leave it waiting, as the pad's directions do for keys.
        if (input_key_from_pad(key)) {
            if (key != KEY_ESCAPE)
                return 0;
            m->waiting_for_key = 0;
            return 1;
        }
        // Escape from the keyboard is handed over like any other key, so it can be bound and does
        // not cancel. A zero result keeps the menu waiting for another key.
        const int r = mi->on_key(key, mi->key_data);
        if (r)
            m->waiting_for_key = 0;
        return r;
    }
    switch (key) {
    case KEY_RETURN:
    case KEY_KP_ENTER:
        menu_activate_selected(m);
        return 1;
    case KEY_UP:
        menu_select_previous(m);
        return 1;
    case KEY_DOWN:
        menu_select_next(m);
        return 1;
    case KEY_LEFT:
        return adjust_selected(m, -1) ? 1 : 0;
    case KEY_RIGHT:
        return adjust_selected(m, 1) ? 1 : 0;
    case KEY_ESCAPE: // out of a submenu, as its "Go Back" row; nothing at the root
        if (!m->parent)
            return 0;
        menu_go_back(m);
        // menu_go_back is silent. The "Go Back" row gets this sound from menu_item_activate, so
        // the key has to play it here.
        sound_play(ACTIVATE_SOUND);
        return 1;
    default:
        return 0;
    }
}

int menu_pad_input(menu *root, int bit) {
    menu *m = menu_innermost(root);
    if (m->waiting_for_key) {
        menu_item *mi = m->selected;
        GAME_ASSERT(mi->type == MI_DEFINE_KEY);
        // A capture sees the direction before the navigation below does, so directions already
        // used for moving can be bound again. capture_pad returns 0 when the controls are not dual
        // analog, which leaves the capture waiting.
        const int r = mi->on_pad(bit, mi->pad_data);
        if (r)
            m->waiting_for_key = 0;
        return r;
    }
    // Navigation follows the player's own bindings. If a direction were bound twice, the first
    // match would win: up, down, left or right, then fire.
    const int32_t *sticks = options.pad_sticks;
    if (bit == sticks[0]) { // move up
        menu_select_previous(m);
        return 1;
    }
    if (bit == sticks[1]) { // move down
        menu_select_next(m);
        return 1;
    }
    if (bit == sticks[2] || bit == sticks[3]) // move left or right: step a value
        return adjust_selected(m, bit == sticks[2] ? -1 : 1) ? 1 : 0;
    for (int i = 4; i < NUM_CONTROLS; i++) // any fire direction
        if (bit == sticks[i]) {
            menu_activate_selected(m);
            return 1;
        }
    return 0;
}

bool menu_at_top(const menu *m) {
    return m->open_submenu == nullptr;
}

menu *menu_innermost(menu *root) {
    // A menu with nothing open below it is its own innermost menu, which is why functions here can
    // pass on a menu they have already resolved.
    menu *m = root;
    while (m->open_submenu)
        m = m->open_submenu;
    return m;
}

bool menu_item_is_selectable(const menu_item *mi) {
    return mi->type != MI_SEPARATOR && mi->type != MI_LABEL && mi->enabled;
}

const char *menu_item_display_text(const menu_item *mi) {
    if (has_value(mi)) {
        // The value is copied straight into the buffer, so value_text may return a static buffer
        // of its own, as volume_text does. Text beyond 255 characters is cut off.
        std::snprintf(display_text, sizeof display_text, "%s %s", mi->text,
                      mi->value_text(mi->value_data));
        return display_text;
    }
    return mi->text ? mi->text : "";
}

int menu_item_height(const menu_item *mi) {
    // Heights are whole units so that drawing, centring and hit testing add up the same numbers. A
    // row_height of 19.2 gives 19, and a separator then gets 19 * 0.333 = 6.327, cut to 6.
    const int height = static_cast<int>(mi->parent->row_height);
    if (mi->type == MI_SEPARATOR)
        return static_cast<int>(static_cast<float>(height) * SEPARATOR_FRACTION);
    return height;
}

menu_point menu_origin(const menu *m) {
    if (m->x != -1.f && m->y != -1.f)
        return {static_cast<int>(m->x), static_cast<int>(m->y)};
    int widest = 0;
    for (const menu_item *mi : m->items) {
        // Measuring the value rows overwrites the shared display text, so no pointer to it may be
        // held across a call to menu_origin.
        const int w = font_text_width(m->font, "%s", menu_item_display_text(mi));
        if (w > widest)
            widest = w;
    }
    // On the 800 x 600 screen, a widest text of 300 and a total height of 190 give (250, 205). The
    // widths are taken before the menu's scale is applied.
    return {static_cast<int>((VIRTUAL_WIDTH - widest) * 0.5f),
            static_cast<int>((VIRTUAL_HEIGHT - total_height(m)) * 0.5f)};
}

int menu_row_stagger(const menu *m, int i) {
    return static_cast<int>(static_cast<float>(i) * m->x_stagger);
}

menu_item *menu_item_at(const menu *m, int x, int y) {
    const float px = display_virtual_x(x);
    const float py = display_virtual_y(y);
    const menu_point origin = menu_origin(m);
    if (py < origin.y || py > origin.y + total_height(m))
        return nullptr;
    menu_item *candidate = nullptr;
    int top = origin.y;
    for (menu_item *mi : m->items) {
        const int height = menu_item_height(mi);
        // Both edges count, and the search stops at the first match, so a shared edge belongs to
        // the upper row. With 19-unit rows starting at 205, y = 224 is still the first row.
        if (top <= py && py <= top + height) {
            candidate = mi;
            break;
        }
        top += height;
    }
    if (!candidate)
        return nullptr;
    check_layout(m->layout);
    const float w =
        static_cast<float>(font_text_width(m->font, "%s", menu_item_display_text(candidate)));
    // The left edge follows draw_item's placing. In a centred menu at scale 0.8, a value row whose
    // label is 100 wide starts at 400 - 80 = 320, while a plain row 160 wide starts at (800 - 128)
    // * 0.5 = 336.
    float left;
    if (m->layout == MENU_LAYOUT_CENTERED && has_value(candidate))
        left = CENTER_X -
               static_cast<float>(font_text_width(m->font, "%s", candidate->text)) * m->scale;
    else if (m->layout == MENU_LAYOUT_CENTERED)
        left = (VIRTUAL_WIDTH - w * m->scale) * 0.5f;
    else
        left = static_cast<float>(origin.x);
    if (left <= px && px <= left + w)
        return candidate;
    return nullptr;
}

void menu_select(menu *m, menu_item *mi) {
    // The caller checks that the row is selectable. Only the pointer changes here; menu_update
    // then moves the highlights over the following ticks.
    m->selected = mi;
    sound_play(SELECT_SOUND);
}

void menu_select_next(menu *m) {
    select_step(m, 1);
}

void menu_select_previous(menu *m) {
    select_step(m, -1);
}

void menu_item_activate(menu_item *mi) {
    switch (mi->type) {
    case MI_SUBMENU: {
        menu *sub = mi->submenu;
        mi->parent->open_submenu = sub;
        // A submenu opens on its first selectable row, already lit. The row is set directly,
        // because menu_select would add its own sound to the activation sound below.
        for (menu_item *first : sub->items)
            if (menu_item_is_selectable(first)) {
                first->highlight = first->highlight_before = 1.f;
                sub->selected = first;
                break;
            }
        if (sub->on_enter)
            sub->on_enter(sub);
        break;
    }
    case MI_DEFINE_KEY:
        // Only the flag is set. The next key or pad direction goes to the callbacks of the menu's
        // selected row, so that must be a key row by then.
        mi->parent->waiting_for_key = 1;
        break;
    default:
        // Actions and value rows end up here. Labels and separators have a null on_activate, so
        // callers test menu_item_is_selectable first.
        mi->on_activate(mi->activate_data);
        break;
    }
    sound_play(ACTIVATE_SOUND);
}

void menu_activate_selected(menu *m) {
    menu_item *mi = m->selected;
    if (!mi)
        return;
    // Code that disables the selected row must move the selection on, as apply_changes does with
    // menu_select_next, or this check fails on the next Return.
    GAME_ASSERT(menu_item_is_selectable(mi));
    menu_item_activate(mi);
}

void menu_go_back(menu *menu) {
    GAME_ASSERT(menu->parent);
    menu->parent->open_submenu = nullptr;
    // menu_update keeps running on closed submenus, so a selection left here would light up again
    // unseen. Clearing it and both highlight values lets the menu reopen without the remains of an
    // old fade.
    menu->selected = nullptr;
    for (menu_item *mi : menu->items)
        mi->highlight = mi->highlight_before = 0.f;
}
