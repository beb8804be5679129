// Key bitmap, mouse events, pad bits, control bits and the aim point.
#include "core/input.h"

#include "core/display.h"
#include "core/keys.h"
#include "core/options.h"

#include <cstring>

uint8_t key_state[KEY_STATE_BYTES];
uint8_t prev_key_state[KEY_STATE_BYTES];
pass_mouse_events pass_mouse;
int pass_focus_lost;
int pass_pad_removed;
int mouse_x, mouse_y;
unsigned pad_bits, prev_pad_bits;
unsigned control_bits;
float aim_x, aim_y;

namespace {

// Keys that went down during this pass, even if they came up again before the
// pass sampled the bitmap: a quick tap on a slow frame still counts.
uint8_t key_went_down[KEY_STATE_BYTES];
// The keys a pad's buttons act as: held, and gone down during this pass.
uint8_t pad_key_state[KEY_STATE_BYTES];
uint8_t pad_key_went_down[KEY_STATE_BYTES];

// A held direction that repeats: when it repeats next, while it is held.
struct held_repeat {
    bool held = false;
    uint32_t next_ms = 0;
};

// The movement controls come first among the eight.
constexpr int NUM_MOVE_CONTROLS = 4;
constexpr int REPEATING_KEYS[] = {KEY_UP, KEY_DOWN, KEY_LEFT, KEY_RIGHT};
constexpr int NUM_REPEATING_KEYS = 4;
held_repeat key_repeats[NUM_REPEATING_KEYS];
held_repeat pad_repeats[NUM_PAD_BITS];
// What repeats in this pass.
uint8_t key_repeating[KEY_STATE_BYTES];
unsigned pad_bits_repeating;

// True when a direction held since an earlier pass is due to step again;
// never in the pass it was first seen held, whose press is its own.
bool repeat_due(held_repeat *r, bool held, uint32_t now) {
    if (!held) {
        r->held = false;
        return false;
    }
    if (!r->held) {
        r->held = true;
        r->next_ms = now + INPUT_REPEAT_DELAY_MS;
        return false;
    }
    if (static_cast<int32_t>(now - r->next_ms) < 0)
        return false;
    // A slow pass steps once, not once for every interval it missed.
    r->next_ms = now + INPUT_REPEAT_INTERVAL_MS;
    return true;
}

void set_bit(uint8_t *bitmap, int key, bool on) {
    if (key < 0 || key >= NUM_KEY_SYMBOLS)
        return;
    const uint8_t mask = static_cast<uint8_t>(1u << (key % 8));
    if (on)
        bitmap[key / 8] |= mask;
    else
        bitmap[key / 8] &= static_cast<uint8_t>(~mask);
}

int bit_of(const uint8_t *bitmap, int key) {
    if (key < 0 || key >= NUM_KEY_SYMBOLS)
        return 0;
    return (bitmap[key / 8] >> (key % 8)) & 1;
}

void take_mouse_position(int x, int y) {
    pass_mouse.x = x;
    pass_mouse.y = y;
}

} // namespace

void input_init() {
    std::memset(key_state, 0, sizeof key_state);
    std::memset(prev_key_state, 0, sizeof prev_key_state);
    std::memset(key_went_down, 0, sizeof key_went_down);
    pass_mouse = {};
    mouse_x = mouse_y = 0;
    pad_bits = prev_pad_bits = 0;
    control_bits = 0;
    aim_x = aim_y = 0.f;
}

void input_begin_pass() {
    pass_mouse = {};
    pass_focus_lost = 0;
    pass_pad_removed = 0;
    std::memset(key_went_down, 0, sizeof key_went_down);
    std::memset(pad_key_went_down, 0, sizeof pad_key_went_down);
    std::memset(key_repeating, 0, sizeof key_repeating);
    pad_bits_repeating = 0;
}

int input_collect_event(const input_event *event) {
    switch (event->type) {
    case INPUT_KEY_DOWN:
        set_bit(key_state, event->key, true);
        set_bit(key_went_down, event->key, true);
        break;
    case INPUT_KEY_UP:
        set_bit(key_state, event->key, false);
        break;
    case INPUT_MOUSE_MOTION:
        pass_mouse.moved = 1;
        take_mouse_position(event->x, event->y);
        break;
    case INPUT_MOUSE_BUTTON_DOWN:
        control_bits |= MOUSE_FIRE;
        pass_mouse.button_down = 1;
        take_mouse_position(event->x, event->y);
        break;
    case INPUT_MOUSE_BUTTON_UP:
        control_bits &= ~MOUSE_FIRE;
        pass_mouse.button_up = 1;
        take_mouse_position(event->x, event->y);
        break;
    case INPUT_QUIT:
        return 1;
    case INPUT_FOCUS_LOST:
        pass_focus_lost = 1;
        control_bits &= ~MOUSE_FIRE;
        break;
    case INPUT_PAD_BUTTON_DOWN:
        set_bit(pad_key_state, event->key, true);
        set_bit(pad_key_went_down, event->key, true);
        break;
    case INPUT_PAD_BUTTON_UP:
        set_bit(pad_key_state, event->key, false);
        break;
    case INPUT_PAD_REMOVED:
        // Its buttons never come up: none is held any more.
        pass_pad_removed = 1;
        std::memset(pad_key_state, 0, sizeof pad_key_state);
        break;
    default:
        break;
    }
    return 0;
}

void input_read_pad(const int16_t *axes, int count) {
    pad_bits = 0;
    for (int a = 0; a < count && a < NUM_PAD_AXES; a++) {
        if (axes[a] > PAD_AXIS_THRESHOLD)
            pad_bits |= 1u << (2 * a);
        if (axes[a] <= -(PAD_AXIS_THRESHOLD + 1))
            pad_bits |= 1u << (2 * a + 1);
    }
}

int input_key_down(int key) { return bit_of(key_state, key); }

int input_key_newly_pressed(int key) {
    if (bit_of(key_repeating, key))
        return 1;
    return (bit_of(key_state, key) || bit_of(key_went_down, key) || bit_of(pad_key_went_down, key)) &&
           !bit_of(prev_key_state, key);
}

int input_pad_newly_set(int bit) {
    const unsigned mask = 1u << bit;
    return (pad_bits_repeating & mask) || ((pad_bits & mask) && !(prev_pad_bits & mask));
}

int input_key_from_pad(int key) {
    return (bit_of(pad_key_went_down, key) || bit_of(key_repeating, key)) &&
           !bit_of(key_state, key) && !bit_of(key_went_down, key);
}

void input_repeat_pass(uint32_t now, const options_record *record) {
    for (int k = 0; k < NUM_REPEATING_KEYS; k++)
        if (repeat_due(&key_repeats[k], bit_of(pad_key_state, REPEATING_KEYS[k]), now))
            set_bit(key_repeating, REPEATING_KEYS[k], true);
    for (int bit = 0; bit < NUM_PAD_BITS; bit++) {
        bool moves = false;
        for (int i = 0; i < NUM_MOVE_CONTROLS; i++)
            moves = moves || record->pad_sticks[i] == bit;
        if (repeat_due(&pad_repeats[bit], moves && ((pad_bits >> bit) & 1u), now))
            pad_bits_repeating |= 1u << bit;
    }
}

void input_map_controls(const options_record *record) {
    control_bits &= ~0xFFu;
    for (int i = 0; i < NUM_CONTROLS; i++) {
        bool on;
        if (record->control_type == CONTROL_DUAL_ANALOG) {
            const int bit = record->pad_sticks[i];
            on = bit >= 0 && bit < NUM_PAD_BITS && (pad_bits >> bit) & 1u;
        } else {
            on = bit_of(key_state, record->pad_keysyms[i]);
        }
        if (on)
            control_bits |= 1u << i;
    }
    prev_pad_bits = pad_bits;
    std::memcpy(prev_key_state, key_state, sizeof key_state);
}

tick_input input_for_tick() {
    return {control_bits, options.control_type, mouse_x, mouse_y, screen_width, screen_height};
}

void input_set_for_tick(const tick_input *in) {
    control_bits = in->control_bits;
    options.control_type = in->control_type;
    mouse_x = in->pointer_x;
    mouse_y = in->pointer_y;
    screen_width = in->view_width;
    screen_height = in->view_height;
}
