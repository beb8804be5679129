// The deterministic driver: the main loop's passes fed from a script.
#include "app/driver.h"

#include "app/main.h"
#include "app/platform.h"
#include "core/input.h"
#include "core/options.h"
#include "rendering/gfx/image.h"
#include "util/fatal.h"

#include <GL/gl.h>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <string>
#include <unistd.h>

namespace {

constexpr uint32_t CLOCK_START = 100000;

std::deque<input_event> pending;
uint32_t clock_ms = CLOCK_START;
int16_t axes[NUM_PAD_AXES];
int axis_count = 0;
main_loop_io io;
std::string previous_directory;
bool capturing = false;
bool windowed = false;
image *frame = nullptr;

int script_poll(input_event *event) {
    if (pending.empty())
        return 0;
    *event = pending.front();
    pending.pop_front();
    return 1;
}

uint32_t script_ticks() { return clock_ms; }
void script_delay(uint32_t ms) { clock_ms += ms; }

int script_axes(int16_t *out) {
    std::memcpy(out, axes, sizeof axes);
    return axis_count;
}

void no_drawing() {}

// Keeps the frame before it is swapped away, when asked.
void capture_and_swap() {
    if (capturing) {
        GLint viewport[4];
        glGetIntegerv(GL_VIEWPORT, viewport);
        const int width = viewport[2], height = viewport[3];
        if (!frame || frame->width != width || frame->height != height) {
            image_free(frame);
            frame = image_new(width, height);
        }
        glPixelStorei(GL_PACK_ALIGNMENT, 4);
        // No glReadBuffer(GL_BACK): while the frame is drawn into a
        // framebuffer object (a scaled full screen), that call is an error
        // left pending for the next check to trip over; the read buffer is
        // the frame being drawn either way.
        glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, frame->bits);
        // OpenGL rows run bottom up; the image's run top down.
        for (int y = 0; y < height / 2; y++)
            std::swap_ranges(&frame->bits[static_cast<size_t>(y) * width],
                             &frame->bits[static_cast<size_t>(y + 1) * width],
                             &frame->bits[static_cast<size_t>(height - 1 - y) * width]);
    }
    sdl_loop_io.swap_buffers();
}

} // namespace

void driver_start(const char *root, const options_record *forced, driver_mode mode) {
    options_record defaults{};
    if (!forced) {
        options_set_defaults(&defaults);
        defaults.control_type = CONTROL_KEYBOARD;
        defaults.fullscreen_enabled = 0;
        defaults.resolution = 1;
        // One frame per tick, as the tests and tools that look at frames expect.
        defaults.smooth_motion = 0;
        forced = &defaults;
    }
    // Never a sound card: the null back end unless the caller chose one.
    setenv("ALSOFT_DRIVERS", "null", 0);
    char cwd[4096];
    previous_directory = getcwd(cwd, sizeof cwd) ? cwd : ".";
    if (chdir(root) != 0)
        fatal_error("driver: cannot change into %s", root);
    windowed = mode == DRIVER_WINDOW;
    main_startup(nullptr, forced, windowed ? STARTUP_WINDOW : STARTUP_HEADLESS);

    io = sdl_loop_io;
    io.poll_event = script_poll;
    io.get_ticks = script_ticks;
    io.delay = script_delay;
    io.read_pad_axes = script_axes;
    io.swap_buffers = windowed ? capture_and_swap : no_drawing;
    io.clear_buffers = windowed ? io.clear_buffers : no_drawing;
    io.draw = 0;
    io.pace = 0; // the clock is the script's: no pass waits for a display
    // Frames are not measured: the render scale is the options' own, and
    // Auto draws at 100 %, the same picture on any machine.
    io.precise_ms = nullptr;
    pending.clear();
    clock_ms = CLOCK_START;
    main_loop_start(clock_ms);
}

void driver_stop() {
    image_free(frame);
    frame = nullptr;
    capturing = false;
    main_shutdown();
    if (chdir(previous_directory.c_str()) != 0)
        fatal_error("driver: cannot change back into %s", previous_directory.c_str());
}

void driver_key_down(int key) { pending.push_back({INPUT_KEY_DOWN, key, 0, 0}); }
void driver_key_up(int key) { pending.push_back({INPUT_KEY_UP, key, 0, 0}); }

void driver_tap_key(int key) {
    driver_key_down(key);
    driver_pass(1);
    driver_key_up(key);
}

void driver_mouse_motion(int x, int y) { pending.push_back({INPUT_MOUSE_MOTION, 0, x, y}); }

void driver_mouse_button(int down, int x, int y) {
    pending.push_back({down ? INPUT_MOUSE_BUTTON_DOWN : INPUT_MOUSE_BUTTON_UP, 0, x, y});
}

void driver_pad_button(int key, int down) {
    pending.push_back({down ? INPUT_PAD_BUTTON_DOWN : INPUT_PAD_BUTTON_UP, key, 0, 0});
}

void driver_focus_lost() { pending.push_back({INPUT_FOCUS_LOST, 0, 0, 0}); }

void driver_set_pad_axes(const int16_t *values, int count) {
    axis_count = count < NUM_PAD_AXES ? count : NUM_PAD_AXES;
    std::memset(axes, 0, sizeof axes);
    std::memcpy(axes, values, sizeof(int16_t) * axis_count);
}

void driver_forget_input() {
    pending.clear();
    std::memset(axes, 0, sizeof axes);
    axis_count = 0;
    input_init();
}

void driver_set_drawing(int on) {
    if (on && !windowed)
        fatal_error("driver: a headless game draws nothing");
    io.draw = on;
}

void driver_take_platform_input(int on) {
    if (on && !windowed)
        fatal_error("driver: a headless game has no platform");
    io.poll_event = on ? sdl_loop_io.poll_event : script_poll;
    io.read_pad_axes = on ? sdl_loop_io.read_pad_axes : script_axes;
}

void driver_set_capture(int on) { capturing = on != 0; }

const image *driver_frame() { return frame; }

void driver_pass(int ticks) {
    GAME_ASSERT(ticks >= 1 && ticks <= MAX_TICKS_PER_PASS);
    clock_ms = main_last_tick_time() + TICK_MS * static_cast<uint32_t>(ticks);
    main_pass(&io);
}

void driver_pass_between(float fraction) {
    GAME_ASSERT(fraction >= 0.f && fraction < 1.f);
    clock_ms = main_last_tick_time() + static_cast<uint32_t>(fraction * static_cast<float>(TICK_MS));
    main_pass(&io);
}

void driver_run_ticks(int count) {
    for (int i = 0; i < count; i++)
        driver_pass(1);
}

bool driver_save_frame(const char *path) { return frame && image_write_png(frame, path); }
