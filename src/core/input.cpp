// Key bitmap, mouse events, pad bits, control bits and the aim point.
#include "core/input.h"

#include "core/display.h"
#include "core/options.h"

#include <cstring>

uint8_t key_state[KEY_STATE_BYTES];
uint8_t prev_key_state[KEY_STATE_BYTES];
pass_mouse_events pass_mouse;
int pass_focus_lost;
int mouse_x, mouse_y;
unsigned pad_bits, prev_pad_bits;
unsigned control_bits;
float aim_x, aim_y;

namespace {

// Keys that went down during this pass, even if they came up again before the
// pass sampled the bitmap: a quick tap on a slow frame still counts.
uint8_t key_went_down[KEY_STATE_BYTES];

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
    std::memset(key_went_down, 0, sizeof key_went_down);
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
    return (bit_of(key_state, key) || bit_of(key_went_down, key)) && !bit_of(prev_key_state, key);
}

int input_pad_newly_set(int bit) {
    const unsigned mask = 1u << bit;
    return (pad_bits & mask) && !(prev_pad_bits & mask);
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
