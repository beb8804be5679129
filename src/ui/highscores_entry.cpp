// High-score name entry: the on-screen keyboard, its links for arrow keys and
// pad, and the state that runs over the finished game until "ACCEPT!".
#include "ui/highscores_entry.h"

#include "core/display.h"
#include "core/game_state.h"
#include "core/highscores.h"
#include "core/keys.h"
#include "core/options.h"
#include "rendering/game/in_game_draw.h"
#include "rendering/gfx/display_draw.h"
#include "rendering/gfx/gl_util.h"
#include "rendering/text/font_render.h"
#include "simulation/game/in_game.h"

#include <GL/gl.h>
#include <algorithm>
#include <cstring>

namespace {

// Runs name entry as one table of 48 keys, in which each key holds its place, label, action and
// four links. Start-up lays the table out, and the images are loaded separately because only
// drawing needs them. Pointer, arrow keys and pad all end in the same two steps: moving the
// selection, then calling the selected key's action. The actions edit the shared name and its
// length, and the accept action stores the score and leaves for the main menu. The reset must run
// before each new entry, since the name, selection and blink counter outlive the state.
constexpr int NO_KEY = -1;
constexpr int NUM_ROWS = 4;
// The order here fixes the key indices. The rows hold 12, 11, 12 and 11 keys, 46 together, so
// BACK_KEY and ACCEPT_KEY must change with them. A space must not become a key: the score file is
// split at spaces when read, and a name holding one would make its line malformed.
constexpr const char *ROWS[NUM_ROWS] = {"ABCDEFGHIJKL", "MNOPQRSTUVW", "XYZ%<>&/!;,.",
                                        "0123456789*"};
constexpr int BACK_KEY = 46;
constexpr int ACCEPT_KEY = 47;

// Layout on the virtual screen.
constexpr float ROWS_TOP = 220.f;
constexpr float KEY_GAP = 4.f;
constexpr float BIG_KEYS_TOP = 436.f;
constexpr float BIG_KEY_GAP = 32.f;
constexpr float LABEL_NUDGE_X = -3.f; // labels sit a little left of the key's centre
constexpr float LABEL_DROP = 16.f;

constexpr float TITLE_COLOR[4] = {1.0f, 0.6f, 0.2f, 1.0f};
constexpr float NAME_COLOR[4] = {1.0f, 0.1f, 0.1f, 1.0f};
constexpr float NAME_Y = 150.f;
constexpr int BLINK_BIT = 1 << 4; // 16 ticks shown, 16 hidden

// Size and pictures shared by the keys of one kind. Layout and hit testing use the size given
// here, not the image's, so both work before any texture is loaded.
struct key_kind {
    float width, height;
    float text_scale;
    const char *image_file, *selected_image_file;
    int texture, selected_texture;
};

enum kind_index { SMALL_KEY = 0, BIG_KEY = 1 };

key_kind kinds[2] = {
    {50.f, 50.f, 0.8f, "key.png", "key-selected.png", 0, 0},
    {200.f, 50.f, 0.8f, "key-big.png", "key-big-selected.png", 0, 0},
};

// A key gets itself passed to on_press, so one function can serve all the character keys. The
// links are indexed by entry_direction and hold key indices or NO_KEY.
struct entry_key {
    float x, y;
    char label[16];
    int kind;
    void (*on_press)(const entry_key *key);
    int links[4]; // up, down, left, right
};

entry_key keys[NUM_ENTRY_KEYS];
int selected_key = 0;
char entered_name[HIGH_SCORE_NAME_LENGTH + 1] = "---";
int name_length = 0;
int blink_ticks = 0;

// Overwrites the slot at name_length and moves on. With three characters in, further presses
// change nothing until BACK frees a slot.
void key_type_char(const entry_key *key) {
    if (name_length < HIGH_SCORE_NAME_LENGTH)
        entered_name[name_length++] = key->label[0];
}

// The character stays behind the shortened name until it is overwritten.
void key_back(const entry_key *) {
    if (name_length > 0)
        name_length--;
}

// Stores the name as it stands, so slots never typed keep their dashes: "A" alone gives "A--".
// Level and wave count from 0 in the game but from 1 in the table, hence the + 1. The argument is
// unused, which lets the pause key call this with null.
void key_accept(const entry_key *) {
    highscore_insert(entered_name, gc.score, gc.cur_level + 1, gc.cur_wave + 1);
    enter_main_menu();
}

int row_length(int r) {
    return static_cast<int>(std::strlen(ROWS[r]));
}

// Adds up the lengths of the rows above: row 2, column 3 is 12 + 11 + 3 = 26, the "%" key.
int key_index(int r, int j) {
    int index = 0;
    for (int i = 0; i < r; i++)
        index += row_length(i);
    return index + j;
}

void lay_out_keys() {
    const float pitch = kinds[SMALL_KEY].width + KEY_GAP;
    for (int r = 0; r < NUM_ROWS; r++) {
        const int n = row_length(r);
        // Centres each row by its own width. Twelve keys take 644 units and eleven take 590, so
        // the shorter rows start 27 units further right, half a key step.
        const float x0 = (VIRTUAL_WIDTH - (n * kinds[SMALL_KEY].width + (n - 1) * KEY_GAP)) * 0.5f;
        for (int j = 0; j < n; j++) {
            entry_key &key = keys[key_index(r, j)];
            key.x = x0 + j * pitch;
            key.y = ROWS_TOP + r * (kinds[SMALL_KEY].height + KEY_GAP);
            key.label[0] = ROWS[r][j];
            key.label[1] = '\0';
            key.kind = SMALL_KEY;
            key.on_press = key_type_char;
            key.links[ENTRY_LEFT] = j > 0 ? key_index(r, j - 1) : NO_KEY;
            key.links[ENTRY_RIGHT] = j < n - 1 ? key_index(r, j + 1) : NO_KEY;
            // Up and down keep the column, clamped to the neighbour's last key: from "L", column
            // 11, down leads to "W", column 10. In the bottom row 1 to 4 lead to BACK and 6 to 9
            // to ACCEPT!, while 0, 5 and * have no way down.
            key.links[ENTRY_UP] =
                r > 0 ? key_index(r - 1, std::min(j, row_length(r - 1) - 1)) : NO_KEY;
            if (r < NUM_ROWS - 1)
                key.links[ENTRY_DOWN] = key_index(r + 1, std::min(j, row_length(r + 1) - 1));
            else if (ROWS[r][j] >= '1' && ROWS[r][j] <= '4')
                key.links[ENTRY_DOWN] = BACK_KEY;
            else if (ROWS[r][j] >= '6' && ROWS[r][j] <= '9')
                key.links[ENTRY_DOWN] = ACCEPT_KEY;
            else
                key.links[ENTRY_DOWN] = NO_KEY;
        }
    }
    const int last_row = NUM_ROWS - 1;
    const float big_x0 = (VIRTUAL_WIDTH - (2 * kinds[BIG_KEY].width + BIG_KEY_GAP)) * 0.5f;
    // The links go up, down, left, right. Up from BACK returns to "2" and up from ACCEPT! to "8",
    // whichever digit the player came from.
    keys[BACK_KEY] = {big_x0,  BIG_KEYS_TOP, "BACK",
                      BIG_KEY, key_back,     {key_index(last_row, 2), NO_KEY, NO_KEY, ACCEPT_KEY}};
    keys[ACCEPT_KEY] = {big_x0 + kinds[BIG_KEY].width + BIG_KEY_GAP,
                        BIG_KEYS_TOP,
                        "ACCEPT!",
                        BIG_KEY,
                        key_accept,
                        {key_index(last_row, 8), NO_KEY, BACK_KEY, NO_KEY}};
}

void press(int key) {
    keys[key].on_press(&keys[key]);
}

// A missing link leaves the selection where it is, so selected_key stays a valid index.
void follow(int direction) {
    const int next = keys[selected_key].links[direction];
    if (next != NO_KEY)
        selected_key = next;
}

// State operations

void entry_tick(const game_state_table *) {
    game_tick();
    blink_ticks++;
}

// The last translation is in unscaled font units and applies before the scaling, so the text stays
// centred at any scale.
void draw_title(const char *text, float y, float scale) {
    const font_render_info *font = font_medium;
    glPushMatrix();
    glTranslatef(VIRTUAL_WIDTH / 2.f, y, 0.f);
    glScalef(scale, scale, 0.f);
    glTranslatef(-font_text_width(font, "%s", text) / 2.f, font->size / 2.f, 0.f);
    font_draw_text(font, 0, 0, 1.f, "%s", text);
    glPopMatrix();
}

void draw_key(int index) {
    const entry_key &key = keys[index];
    const key_kind &kind = kinds[key.kind];
    const font_render_info *font = font_medium;
    glDisable(GL_TEXTURE_2D);
    glPushMatrix();
    glTranslatef(key.x + kind.width / 2.f, key.y + kind.height / 2.f, 0.f);
    glScalef(kind.text_scale, kind.text_scale, 0.f);
    glTranslatef(-font_text_width(font, "%s", key.label) / 2.f + LABEL_NUDGE_X,
                 -font->size / 2.f + LABEL_DROP, 0.f);
    font_halo_begin();
    font_draw_text(font, 0, 0, 1.f, "%s", key.label);
    font_halo_end();
    glPopMatrix();

    // The key's picture goes over its label.
    glEnable(GL_TEXTURE_2D);
    // The label shows only where the picture lets it through, so blending must be on here. White
    // keeps the picture untinted and is also the colour the next key's label is drawn in.
    glBindTexture(GL_TEXTURE_2D,
                  texture_gl_id(index == selected_key ? kind.selected_texture : kind.texture));
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glColor3f(1.f, 1.f, 1.f);
    glBegin(GL_QUADS);
    glTexCoord2f(0.f, 1.f);
    glVertex2f(key.x, key.y);
    glTexCoord2f(1.f, 1.f);
    glVertex2f(key.x + kind.width, key.y);
    glTexCoord2f(1.f, 0.f);
    glVertex2f(key.x + kind.width, key.y + kind.height);
    glTexCoord2f(0.f, 0.f);
    glVertex2f(key.x, key.y + kind.height);
    glEnd();
}

void draw_name() {
    const font_render_info *font = font_medium;
    glColor4fv(NAME_COLOR);
    const int m = font_glyph_width(font, 'M');
    font_halo_begin();
    for (int i = 0; i < HIGH_SCORE_NAME_LENGTH; i++) {
        // Only the slot to be typed next blinks: shown for ticks 0 to 15, hidden for 16 to 31.
        // Once the length is 3 no slot matches and the whole name stays steady.
        if (i == name_length && (blink_ticks & BLINK_BIT))
            continue;
        const char c = entered_name[i];
        glPushMatrix();
        // Slots stand two "M" widths apart with the middle one on the screen's centre line, so
        // narrow and wide characters do not shift their neighbours.
        glTranslatef(static_cast<float>(VIRTUAL_WIDTH / 2 + (i - 1) * 2 * m), NAME_Y, 0.f);
        glTranslatef(-font_glyph_width(font, static_cast<unsigned char>(c)) / 2.f, font->size / 2.f,
                     0.f);
        font_draw_text(font, 0, 0, 1.f, "%c", c);
        glPopMatrix();
    }
    font_halo_end();
}

void entry_draw(const game_state_table *) {
    game_draw();
    glPushAttrib(GL_ALL_ATTRIB_BITS);
    display_push_virtual_screen();
    glDisable(GL_LIGHTING);
    glDisable(GL_CULL_FACE);
    glShadeModel(GL_FLAT);

    // The texts read over the finished game going on behind them; a key's
    // label is drawn under its picture, so each label is a batch of its own.
    glColor4fv(TITLE_COLOR);
    font_halo_begin();
    draw_title("YOU GOT A HIGH SCORE!", 80.f, 1.0f);
    draw_title("PLEASE ENTER YOUR NAME!", 110.f, 0.5f);
    font_halo_end();

    glColor4f(1.f, 1.f, 1.f, 1.f);
    for (int i = 0; i < NUM_ENTRY_KEYS; i++)
        draw_key(i);
    draw_name();

    display_pop_virtual_screen();
    glPopAttrib();
}

// Off the keys the last selection stays, so Return still has a key to press.
void entry_mouse_motion(const game_state_table *, int x, int y) {
    const int key = high_score_entry_key_at(x, y);
    if (key != NO_KEY)
        selected_key = key;
}

void entry_mouse_down(const game_state_table *, int x, int y) {
    const int key = high_score_entry_key_at(x, y);
    if (key != NO_KEY) {
        selected_key = key;
        press(key);
    }
}

// Typing on the real keyboard enters nothing: the arrows and Return work the keyboard on screen.
void entry_key_pressed(const game_state_table *, int key) {
    switch (key) {
    case KEY_UP:
        follow(ENTRY_UP);
        break;
    case KEY_DOWN:
        follow(ENTRY_DOWN);
        break;
    case KEY_LEFT:
        follow(ENTRY_LEFT);
        break;
    case KEY_RIGHT:
        follow(ENTRY_RIGHT);
        break;
    case KEY_RETURN:
    case KEY_KP_ENTER:
        press(selected_key);
        break;
    case KEY_PAUSE: // a pad's Start: the name as it stands
        key_accept(nullptr);
        break;
    default:
        break;
    }
}

void entry_pad(const game_state_table *, int bit) {
    const int32_t *sticks = options.pad_sticks;
    // Movement directions follow the links; any fire direction presses the key.
    constexpr int MOVE_DIRECTIONS[4] = {ENTRY_UP, ENTRY_DOWN, ENTRY_LEFT, ENTRY_RIGHT};
    // The first four controls are movement and are tested first, so a bit assigned to both moving
    // and firing moves.
    for (int i = 0; i < 4; i++)
        if (bit == sticks[i]) {
            follow(MOVE_DIRECTIONS[i]);
            return;
        }
    for (int i = 4; i < NUM_CONTROLS; i++)
        if (bit == sticks[i]) {
            press(selected_key);
            return;
        }
}

} // namespace

const game_state_table high_score_entry_state = {
    entry_tick,        entry_draw, entry_mouse_motion, entry_mouse_down, state_ignore_position,
    entry_key_pressed, entry_pad,
};

void high_score_entry_init() {
    lay_out_keys();
}

void high_score_entry_load_keys() {
    for (key_kind &kind : kinds) {
        kind.texture = texture_load_png(kind.image_file);
        kind.selected_texture = texture_load_png(kind.selected_image_file);
    }
}

void high_score_entry_reset() {
    // Copies four bytes, the terminating zero included.
    std::memcpy(entered_name, "---", sizeof entered_name);
    name_length = 0;
    selected_key = 0;
    blink_ticks = 0;
}

const char *high_score_entry_name() {
    return entered_name;
}
int high_score_entry_name_length() {
    return name_length;
}
int high_score_entry_selected() {
    return selected_key;
}
// Like the other lookups by key below, this does not check its index: key must be 0 to 47.
const char *high_score_entry_key_label(int key) {
    return keys[key].label;
}
float high_score_entry_key_x(int key) {
    return keys[key].x;
}
float high_score_entry_key_y(int key) {
    return keys[key].y;
}
int high_score_entry_link(int key, int direction) {
    return keys[key].links[direction];
}

// Compares in virtual-screen units, edges included. The gaps between keys belong to none and give
// NO_KEY.
int high_score_entry_key_at(int x, int y) {
    const float px = display_virtual_x(x);
    const float py = display_virtual_y(y);
    for (int i = 0; i < NUM_ENTRY_KEYS; i++) {
        const entry_key &key = keys[i];
        const key_kind &kind = kinds[key.kind];
        if (key.x <= px && px <= key.x + kind.width && key.y <= py && py <= key.y + kind.height)
            return i;
    }
    return NO_KEY;
}
