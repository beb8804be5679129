// Raw input of one main-loop pass turned into game input: the key bitmap, the
// mouse events of the pass, pad direction bits from the joystick axes, the
// control bits mapped through the options, and the aim point under the mouse
// (which the game tick computes through its camera).
#pragma once

#include <cstdint>

struct options_record;

constexpr int NUM_KEY_SYMBOLS = 323;
constexpr int KEY_STATE_BYTES = 41;
constexpr int NUM_PAD_AXES = 7;
constexpr int NUM_PAD_BITS = 14;
// An axis sets its positive bit above this value and its negative bit at or below -(this + 1).
constexpr int PAD_AXIS_THRESHOLD = 10921;
constexpr uint32_t INPUT_REPEAT_DELAY_MS = 400;
constexpr uint32_t INPUT_REPEAT_INTERVAL_MS = 120;

enum control_bit : unsigned {
    MOVE_UP = 1u << 0,
    MOVE_DOWN = 1u << 1,
    MOVE_LEFT = 1u << 2,
    MOVE_RIGHT = 1u << 3,
    FIRE_UP = 1u << 4,
    FIRE_DOWN = 1u << 5,
    FIRE_LEFT = 1u << 6,
    FIRE_RIGHT = 1u << 7,
    MOUSE_FIRE = 1u << 8,
};

// One event of the platform's, as the game sees it.
enum input_event_type : int {
    INPUT_KEY_DOWN,
    INPUT_KEY_UP,
    INPUT_MOUSE_MOTION,
    INPUT_MOUSE_BUTTON_DOWN,
    INPUT_MOUSE_BUTTON_UP,
    INPUT_QUIT,
    INPUT_FOCUS_LOST, // the window lost the keyboard's focus
    // A pad's button went down or up; key is the key it acts as (Return for
    // A, Escape for B, the arrows for the D-pad). It reaches the states as
    // that key's key_pressed, never the key bitmap, so it steers no ship.
    INPUT_PAD_BUTTON_DOWN,
    INPUT_PAD_BUTTON_UP,
    INPUT_PAD_REMOVED, // the pad in use was pulled out
};

struct input_event {
    int type;
    int key;  // key symbol of a key event
    int x, y; // pointer position of a mouse event, window pixels from the top left
};

// The mouse events of one pass: flags and the position of the last mouse event.
struct pass_mouse_events {
    int moved, button_down, button_up;
    int x, y;
};

extern uint8_t key_state[KEY_STATE_BYTES];
extern uint8_t prev_key_state[KEY_STATE_BYTES];
extern pass_mouse_events pass_mouse;
extern int pass_focus_lost; // the window lost the focus during this pass
extern int pass_pad_removed; // the pad in use was pulled out during this pass
extern int mouse_x, mouse_y; // pointer position of the last pass in which the mouse moved
extern unsigned pad_bits, prev_pad_bits;
extern unsigned control_bits;
extern float aim_x, aim_y; // aim point on the arena plane

// Every key up, no mouse event, no pad direction, no control bit and the aim
// point at the origin, as at start-up.
void input_init();
// Clears the mouse events, the keys that went down and the loss of focus, at
// the start of a pass.
void input_begin_pass();
// Folds one event into the input state; returns 1 for the quit event. A loss
// of focus also lets go of MOUSE_FIRE: the button's release goes to the
// window that took the focus.
int input_collect_event(const input_event *event);
// Recomputes the pad bits from the joystick axes (count 0: no joystick).
void input_read_pad(const int16_t *axes, int count);
int input_key_down(int key);
// Key went down since the previous pass: it is down now, or it went down and
// up again within this pass, and it was not down after the previous pass.
int input_key_newly_pressed(int key);
int input_pad_newly_set(int bit);
// Whether this pass's press of key came from a pad's button alone.
int input_key_from_pad(int key);
// Held directions step again, as a held key repeats in a text field: the
// D-pad's arrows and the pad directions bound to the four movement controls
// (what the menus and the name entry move by) are reported once more after
// INPUT_REPEAT_DELAY_MS held, then every INPUT_REPEAT_INTERVAL_MS, through
// input_key_newly_pressed and input_pad_newly_set. Once a pass, before the
// dispatch, with the pass's clock.
void input_repeat_pass(uint32_t now_ms, const options_record *record);
// Rebuilds control bits 0..7 through the options and remembers this pass's
// keys and pad bits as the previous ones.
void input_map_controls(const options_record *record);

// Everything a game tick reads from the player: the control bits (with the
// mouse button), the control type that says which of them fire, and the
// pointer with the size of the window it lies in, through which the tick
// finds the aim point. A replay records this and gives it back to the tick.
struct tick_input {
    uint32_t control_bits;
    int32_t control_type;
    int32_t pointer_x, pointer_y;    // window pixels from the top left
    int32_t view_width, view_height; // the window's size in pixels
};
inline bool operator==(const tick_input &a, const tick_input &b) {
    return a.control_bits == b.control_bits && a.control_type == b.control_type &&
           a.pointer_x == b.pointer_x && a.pointer_y == b.pointer_y &&
           a.view_width == b.view_width && a.view_height == b.view_height;
}
inline bool operator!=(const tick_input &a, const tick_input &b) {
    return !(a == b);
}

// What the next tick reads, as the input stands.
tick_input input_for_tick();
// Makes the next tick read in: sets the control bits, the options' control
// type, the pointer and the window's size.
void input_set_for_tick(const tick_input *in);
