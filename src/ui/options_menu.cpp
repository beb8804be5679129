// The options menus: controls with key and pad capture, the display settings
// with the rebuild of every OpenGL resource around a mode change, the music
// and effects volumes, and whether games are kept as replays.
#include "ui/options_menu.h"

#include "audio/audio.h"
#include "core/display.h"
#include "core/input.h"
#include "core/options.h"
#include "core/pad_names.h"
#include "rendering/fx/background_draw.h"
#include "rendering/fx/bubbles_draw.h"
#include "rendering/fx/water_draw.h"
#include "rendering/fx/water_sheet_pixels.h"
#include "rendering/gfx/display_draw.h"
#include "rendering/gfx/gl_util.h"
#include "rendering/gfx/render_scale.h"
#include "rendering/gfx/shader.h"
#include "rendering/text/font_render.h"
#include "simulation/fx/background.h"
#include "simulation/fx/water.h"
#include "ui/menu.h"

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

namespace {

constexpr float OPTIONS_SCALE = 1.0f;
constexpr float SUBMENU_SCALE = 0.8f;
constexpr int NUM_CONTROL_TYPES = 3;
constexpr int NUM_WATER_DETAILS = 3;
constexpr const char *APPLY_TEXT = "Apply Changes";

constexpr const char *CONTROL_TYPE_NAMES[NUM_CONTROL_TYPES] = {"Keyboard", "Keyboard/Mouse",
                                                               "Dual Analog"};
constexpr const char *WATER_DETAIL_NAMES[NUM_WATER_DETAILS] = {"LOW", "MEDIUM", "HIGH"};
// The render scales on offer, in the order the row steps through them.
constexpr int NUM_RENDER_SCALE_CHOICES = NUM_RENDER_SCALE_PERCENTS + 1;
constexpr int32_t RENDER_SCALE_CHOICES[NUM_RENDER_SCALE_CHOICES] = {RENDER_SCALE_AUTO, 100, 75,
                                                                    50};
constexpr const char *RENDER_SCALE_NAMES[NUM_RENDER_SCALE_CHOICES] = {"Auto", "100 %", "75 %",
                                                                      "50 %"};
constexpr const char *CONTROL_LABELS[NUM_CONTROLS] = {
    "Move Up:", "Move Down:", "Move Left:", "Move Right:",
    "Fire Up:", "Fire Down:", "Fire Left:", "Fire Right:"};

int pending_fullscreen = 0;
// The size of each display mode: the full screen's resolution and the window's size.
display_size pending_full = {0, 0};
display_size pending_window = {0, 0};
int pending_water_detail = 0;
int pending_smooth_motion = 1;
int pending_render_scale = 0; // index into RENDER_SCALE_CHOICES
int pending_pause_when_unfocused = 1;
menu_item *apply_item = nullptr;
// The display as the menu found it: what the player did not change there
// follows a change made meanwhile outside it (Alt+Enter, a window resized).
int fullscreen_at_enter = 0;
display_size full_at_enter = {0, 0}, window_at_enter = {0, 0};

// The data pointer of each control row: its control bit.
int control_index[NUM_CONTROLS] = {0, 1, 2, 3, 4, 5, 6, 7};

struct key_name_table {
    std::string names[NUM_KEY_SYMBOLS];

    key_name_table() {
        struct named {
            int code;
            const char *name;
        };
        static const named fixed[] = {
            {0, "NONE"},         {8, "BACKSPACE"},     {9, "TAB"},           {12, "CLEAR"},
            {13, "RETURN"},      {19, "PAUSE"},        {27, "ESCAPE"},       {32, "SPACE"},
            {33, "EXCLAIM"},     {34, "QUOTEDBL"},     {35, "HASH"},         {36, "DOLLAR"},
            {38, "AMPERSAND"},   {39, "QUOTE"},        {40, "LEFTPAREN"},    {41, "RIGHTPAREN"},
            {42, "ASTERISK"},    {43, "PLUS"},         {44, "COMMA"},        {45, "MINUS"},
            {46, "PERIOD"},      {47, "SLASH"},        {58, "COLON"},        {59, "SEMICOLON"},
            {60, "LESS"},        {61, "EQUALS"},       {62, "GREATER"},      {63, "QUESTION"},
            {64, "AT"},          {91, "LEFTBRACKET"},  {92, "BACKSLASH"},    {93, "RIGHTBRACKET"},
            {94, "CARET"},       {95, "UNDERSCORE"},   {96, "BACKQUOTE"},    {127, "DELETE"},
            {266, "KP_PERIOD"},  {267, "KP_DIVIDE"},   {268, "KP_MULTIPLY"}, {269, "KP_MINUS"},
            {270, "KP_PLUS"},    {271, "KP_ENTER"},    {272, "KP_EQUALS"},   {273, "ARROW UP"},
            {274, "ARROW DOWN"}, {275, "ARROW RIGHT"}, {276, "ARROW LEFT"},  {277, "INSERT"},
            {278, "HOME"},       {279, "END"},         {280, "PAGEUP"},      {281, "PAGEDOWN"},
            {300, "NUMLOCK"},    {301, "CAPSLOCK"},    {302, "SCROLLOCK"},   {303, "RSHIFT"},
            {304, "LSHIFT"},     {305, "RCTRL"},       {306, "LCTRL"},       {307, "RALT"},
            {308, "LALT"},       {309, "RMETA"},       {310, "LMETA"},       {311, "LSUPER"},
            {312, "RSUPER"},     {313, "MODE"},        {314, "COMPOSE"},     {315, "HELP"},
            {316, "PRINT"},      {317, "SYSREQ"},      {318, "BREAK"},       {319, "MENU"},
            {320, "POWER"},      {321, "EURO"},        {322, "UNDO"},
        };
        for (const named &n : fixed)
            names[n.code] = n.name;
        for (int c = '0'; c <= '9'; c++)
            names[c] = std::string(1, static_cast<char>(c));
        for (int c = 'a'; c <= 'z'; c++)
            names[c] = std::string(1, static_cast<char>(c - 'a' + 'A'));
        for (int c = 160; c <= 255; c++)
            names[c] = "WORLD_" + std::to_string(c - 160);
        for (int c = 256; c <= 265; c++)
            names[c] = "KP" + std::to_string(c - 256);
        for (int c = 282; c <= 296; c++)
            names[c] = "F" + std::to_string(c - 281);
    }
};

int control_of(void *data) {
    return *static_cast<int *>(data);
}

// Controls

const char *control_type_text(void *) {
    const int type = options.control_type;
    return type >= 0 && type < NUM_CONTROL_TYPES ? CONTROL_TYPE_NAMES[type] : "";
}

void next_control_type(void *data) {
    options.control_type = (options.control_type + 1) % NUM_CONTROL_TYPES;
    controls_refresh(static_cast<menu *>(data));
}

// A pad direction by the name the pad in use gives it.
const char *control_value_text(void *data) {
    const int i = control_of(data);
    if (options.control_type != CONTROL_DUAL_ANALOG)
        return options_menu_key_name(options.pad_keysyms[i]);
    if (options.pad_sticks[i] == NO_PAD_BIT)
        return "None";
    return pad_names_direction(options.pad_sticks[i], pad_names_layout);
}

// The on/off rows: each one's data is its value (pending, for the display's rows).
const char *on_off_text(void *data) {
    return *static_cast<int *>(data) ? "On" : "Off";
}

void flip_on_off(void *data) {
    int *value = static_cast<int *>(data);
    *value = *value ? 0 : 1;
}

void adjust_flip(int, void *data) {
    flip_on_off(data);
}

// A key is bound to at most one control: the row that had it loses it.
int capture_key(int key, void *data) {
    if (options.control_type == CONTROL_DUAL_ANALOG)
        return 1;
    options_bind_key(&options, control_of(data), key);
    return 1;
}

int capture_pad(int bit, void *data) {
    if (options.control_type != CONTROL_DUAL_ANALOG)
        return 0;
    options_bind_pad(&options, control_of(data), bit);
    return 1;
}

void build_controls(menu *options_menu) {
    menu *m = menu_add_submenu(options_menu, "Controls", SUBMENU_SCALE, MENU_LAYOUT_CENTERED);
    m->on_enter = controls_refresh;
    menu_add_label(m, "Control Options");
    menu_add_separator(m);
    menu_add_value_item(m, "Type:", next_control_type, m, control_type_text, nullptr);
    menu_add_separator(m);
    for (int i = 0; i < NUM_CONTROLS; i++) {
        if (i == 4)
            menu_add_separator(m);
        void *data = &control_index[i];
        menu_add_key_item(m, CONTROL_LABELS[i], control_value_text, data, capture_key, data,
                          capture_pad, data);
    }
    menu_add_separator(m);
    // Takes effect at once, as the controls do.
    menu_set_adjust(menu_add_value_item(m, "Pad Rumble:", flip_on_off, &options.pad_rumble,
                                        on_off_text, &options.pad_rumble),
                    adjust_flip);
    menu_add_separator(m);
    menu_add_back_item(m);
    controls_refresh(m);
}

// Display

void show_apply() {
    if (apply_item)
        apply_item->enabled = 1;
}

const char *water_detail_text(void *) {
    return pending_water_detail >= 0 && pending_water_detail < NUM_WATER_DETAILS
               ? WATER_DETAIL_NAMES[pending_water_detail]
               : "";
}

void next_water_detail(void *) {
    pending_water_detail = (pending_water_detail + 1) % NUM_WATER_DETAILS;
    show_apply();
}

void toggle_on_off(void *data) {
    flip_on_off(data);
    show_apply();
}

const char *render_scale_text(void *) {
    return RENDER_SCALE_NAMES[pending_render_scale];
}

void next_render_scale(void *) {
    pending_render_scale = (pending_render_scale + 1) % NUM_RENDER_SCALE_CHOICES;
    show_apply();
}

void adjust_render_scale(int step, void *) {
    const int next = pending_render_scale + step;
    if (next < 0 || next >= NUM_RENDER_SCALE_CHOICES)
        return;
    pending_render_scale = next;
    show_apply();
}

int render_scale_choice(int32_t value) {
    for (int k = 0; k < NUM_RENDER_SCALE_CHOICES; k++)
        if (RENDER_SCALE_CHOICES[k] == value)
            return k;
    return 0;
}

void adjust_on_off(int, void *data) {
    toggle_on_off(data);
}

// The resolution row shows and changes the size of the display mode chosen
// in the row below it.
display_size *pending_size() {
    return pending_fullscreen ? &pending_full : &pending_window;
}

const char *resolution_text(void *) {
    static char text[32];
    std::snprintf(text, sizeof text, "%d x %d", pending_size()->width, pending_size()->height);
    return text;
}

// Steps through the modes on offer, smallest first; taking the row wraps
// from the largest to the smallest, Left and Right stop at either end. A
// size not on offer (a window the player resized) steps to its neighbours.
void step_resolution(int step, bool wrap) {
    const std::vector<display_size> &modes = display_modes();
    const int count = static_cast<int>(modes.size());
    display_size *size = pending_size();
    int next = step > 0 ? count : -1;
    if (step > 0) {
        for (int i = count - 1; i >= 0; i--)
            if (display_mode_before(*size, modes[i]))
                next = i;
    } else {
        for (int i = 0; i < count; i++)
            if (display_mode_before(modes[i], *size))
                next = i;
    }
    if (wrap)
        next = (next % count + count) % count;
    else if (next < 0 || next >= count)
        return;
    *size = modes[next];
    show_apply();
}

void next_resolution(void *) {
    step_resolution(1, true);
}

void adjust_resolution(int step, void *) {
    step_resolution(step, false);
}

const char *display_mode_text(void *) {
    return pending_fullscreen ? "Full screen" : "Windowed";
}

void toggle_display_mode(void *) {
    pending_fullscreen = pending_fullscreen ? 0 : 1;
    show_apply();
}

void apply_changes_action(void *) {
    apply_changes();
}

void adjust_water_detail(int step, void *) {
    const int next = pending_water_detail + step;
    if (next < 0 || next >= NUM_WATER_DETAILS)
        return;
    pending_water_detail = next;
    show_apply();
}

void adjust_display_mode(int, void *data) {
    toggle_display_mode(data);
}

void build_display(menu *options_menu) {
    menu *m = menu_add_submenu(options_menu, "Display", SUBMENU_SCALE, MENU_LAYOUT_CENTERED);
    m->on_enter = display_enter;
    menu_add_label(m, "Display Options");
    menu_add_separator(m);
    menu_set_adjust(menu_add_value_item(m, "Water Detail:", next_water_detail, nullptr,
                                        water_detail_text, nullptr),
                    adjust_water_detail);
    menu_set_adjust(menu_add_value_item(m, "Smooth Motion:", toggle_on_off, &pending_smooth_motion,
                                        on_off_text, &pending_smooth_motion),
                    adjust_on_off);
    menu_set_adjust(menu_add_value_item(m, "Render Scale:", next_render_scale, nullptr,
                                        render_scale_text, nullptr),
                    adjust_render_scale);
    menu_set_adjust(menu_add_value_item(m, "Pause When Unfocused:", toggle_on_off,
                                        &pending_pause_when_unfocused, on_off_text,
                                        &pending_pause_when_unfocused),
                    adjust_on_off);
    menu_add_separator(m);
    menu_set_adjust(menu_add_value_item(m, "Display Resolution:", next_resolution, nullptr,
                                        resolution_text, nullptr),
                    adjust_resolution);
    menu_set_adjust(menu_add_value_item(m, "Display mode:", toggle_display_mode, nullptr,
                                        display_mode_text, nullptr),
                    adjust_display_mode);
    menu_add_separator(m);
    menu_add_action(m, APPLY_TEXT, apply_changes_action, nullptr);
    menu_add_separator(m);
    menu_add_back_item(m);
}

// Sound: each volume row's data is its field of the options record.

const char *volume_text(void *data) {
    static char text[16];
    std::snprintf(text, sizeof text, "%d", *static_cast<int32_t *>(data));
    return text;
}

void volumes_changed() {
    audio_set_volumes(options.music_volume, options.effects_volume);
}

// Taking the row turns the volume up a step, from full back to silent.
void next_volume(void *data) {
    int32_t *volume = static_cast<int32_t *>(data);
    *volume = *volume >= MAX_VOLUME ? 0 : *volume + 1;
    volumes_changed();
}

void adjust_volume(int step, void *data) {
    int32_t *volume = static_cast<int32_t *>(data);
    const int32_t next = *volume + step;
    if (next < 0 || next > MAX_VOLUME)
        return;
    *volume = next;
    volumes_changed();
}

void build_sound(menu *options_menu) {
    menu *m = menu_add_submenu(options_menu, "Sound", SUBMENU_SCALE, MENU_LAYOUT_CENTERED);
    menu_add_label(m, "Sound Options");
    menu_add_separator(m);
    for (const auto &row :
         {std::pair<const char *, int32_t *>{"Music Volume:", &options.music_volume},
          {"Effects Volume:", &options.effects_volume}})
        menu_set_adjust(
            menu_add_value_item(m, row.first, next_volume, row.second, volume_text, row.second),
            adjust_volume);
    menu_add_separator(m);
    menu_add_back_item(m);
}

// Whether every game is kept as a replay: takes effect at once (for the game
// under the pause menu too).
const char *save_replays_text(void *) {
    return options.save_replays ? "On" : "Off";
}

void toggle_save_replays(void *) {
    options.save_replays = options.save_replays ? 0 : 1;
}

void adjust_save_replays(int, void *data) {
    toggle_save_replays(data);
}

// Every OpenGL object goes before the new video mode and comes back after it;
// texture handles and all game data stay as they are.
void change_display_mode() {
    background_release();
    water_release();
    water_sheet_pixels_release();
    bubbles_release();
    shader_programs_destroy();
    texture_release_all();
    fonts_release_lists();
    render_scale_release();
    set_video_mode();
    setup_projection();
    texture_restore_all();
    fonts_rebuild_lists();
    shader_programs_load();
    render_scale_init();
    water_init();
    bubbles_build(); // the bubbles themselves stay where they are
    background_init();
    shader_release_compiler();
}

} // namespace

void options_menu_build(menu *parent) {
    menu *m = menu_add_submenu(parent, "Options", OPTIONS_SCALE, MENU_LAYOUT_CENTERED);
    menu_add_label(m, "Options");
    menu_add_separator(m);
    build_controls(m);
    build_display(m);
    build_sound(m);
    menu_set_adjust(menu_add_value_item(m, "Save Replays", toggle_save_replays, nullptr,
                                        save_replays_text, nullptr),
                    adjust_save_replays);
    menu_add_separator(m);
    menu_add_back_item(m);
}

void controls_refresh(menu *m) {
    for (menu_item *mi : m->items)
        if (mi->type == MI_DEFINE_KEY && std::strncmp(mi->text, "Fire", 4) == 0)
            mi->enabled = options.control_type == CONTROL_KEYBOARD_MOUSE ? 0 : 1;
}

void display_enter(menu *m) {
    pending_water_detail = options.water_detail;
    pending_smooth_motion = options.smooth_motion;
    pending_render_scale = render_scale_choice(options.render_scale);
    pending_pause_when_unfocused = options.pause_when_unfocused;
    pending_fullscreen = fullscreen_at_enter = options.fullscreen_enabled;
    pending_full = full_at_enter = display_size_of(&options);
    pending_window = window_at_enter = display_window_size(&options);
    apply_item = nullptr;
    for (menu_item *mi : m->items)
        if (mi->text && std::strcmp(mi->text, APPLY_TEXT) == 0) {
            apply_item = mi;
            break;
        }
    if (apply_item)
        apply_item->enabled = 0;
}

bool options_apply_display(int fullscreen, display_size full, display_size window,
                           int water_detail) {
    const bool full_changed = full != display_size_of(&options);
    const bool window_changed = window != display_window_size(&options);
    // The size of the mode not shown is kept for when it is.
    if (full_changed)
        display_choose(&options, full);
    if (window_changed) {
        options.window_width = window.width;
        options.window_height = window.height;
    }
    if (fullscreen != options.fullscreen_enabled || (fullscreen ? full_changed : window_changed)) {
        options.fullscreen_enabled = fullscreen;
        // The new display builds the water again, at the detail chosen with it.
        options.water_detail = water_detail;
        change_display_mode();
        return true;
    }
    if (water_detail != options.water_detail) {
        options.water_detail = water_detail;
        water_release();
        water_init();
    }
    return false;
}

void apply_changes() {
    options.smooth_motion = pending_smooth_motion;
    options.render_scale = RENDER_SCALE_CHOICES[pending_render_scale];
    options.pause_when_unfocused = pending_pause_when_unfocused;
    if (pending_fullscreen == fullscreen_at_enter)
        pending_fullscreen = options.fullscreen_enabled;
    if (pending_full == full_at_enter)
        pending_full = display_size_of(&options);
    if (pending_window == window_at_enter)
        pending_window = display_window_size(&options);
    // A window may have opened smaller than asked (to fit on the desktop).
    if (options_apply_display(pending_fullscreen, pending_full, pending_window,
                              pending_water_detail))
        pending_window = display_window_size(&options);
    fullscreen_at_enter = pending_fullscreen;
    full_at_enter = pending_full;
    window_at_enter = pending_window;
    if (apply_item) {
        apply_item->enabled = 0;
        // A hidden row cannot stay selected: Return would activate a row the
        // player cannot see. The selection moves on to the next row.
        menu *m = apply_item->parent;
        if (m->selected == apply_item)
            menu_select_next(m);
    }
}

const char *options_menu_key_name(int code) {
    static const key_name_table table;
    if (code < 0 || code >= NUM_KEY_SYMBOLS)
        return "";
    return table.names[code].c_str();
}
