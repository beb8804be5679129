// The deterministic driver: the main loop's passes fed from a script.
#include "app/driver.h"

#include "app/fatal.h"
#include "app/input.h"
#include "app/main.h"
#include "app/options.h"

#include "app/display.h"

#include <GL/gl.h>
#include <SDL/SDL.h>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <png.h>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

constexpr uint32_t CLOCK_START = 100000;

std::deque<SDL_Event> pending;
uint32_t clock_ms = CLOCK_START;
int16_t axes[NUM_PAD_AXES];
int axis_count = 0;
main_loop_io io;
std::string previous_directory;

int script_poll(SDL_Event *event) {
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

void key_event(int type, int key) {
    SDL_Event e{};
    e.type = static_cast<Uint8>(type);
    e.key.keysym.sym = static_cast<SDLKey>(key);
    pending.push_back(e);
}

} // namespace

void driver_start(const char *root, const options_record *forced) {
    options_record defaults{};
    if (!forced) {
        options_set_defaults(&defaults);
        defaults.control_type = CONTROL_KEYBOARD;
        defaults.fullscreen_enabled = 0;
        defaults.resolution = 1;
        forced = &defaults;
    }
    // Never a sound card: the null back end unless the caller chose one.
    setenv("ALSOFT_DRIVERS", "null", 0);
    char cwd[4096];
    previous_directory = getcwd(cwd, sizeof cwd) ? cwd : ".";
    if (chdir(root) != 0)
        fatal_error("driver: cannot change into %s", root);
    main_startup(nullptr, forced);

    io = sdl_loop_io;
    io.poll_event = script_poll;
    io.get_ticks = script_ticks;
    io.delay = script_delay;
    io.read_pad_axes = script_axes;
    io.draw = 0;
    pending.clear();
    clock_ms = CLOCK_START;
    main_loop_start(clock_ms);
}

void driver_stop() {
    main_shutdown();
    if (chdir(previous_directory.c_str()) != 0)
        fatal_error("driver: cannot change back into %s", previous_directory.c_str());
}

void driver_key_down(int key) { key_event(SDL_KEYDOWN, key); }
void driver_key_up(int key) { key_event(SDL_KEYUP, key); }

void driver_tap_key(int key) {
    driver_key_down(key);
    driver_pass(1);
    driver_key_up(key);
}

void driver_mouse_motion(int x, int y) {
    SDL_Event e{};
    e.type = SDL_MOUSEMOTION;
    e.motion.x = static_cast<Uint16>(x);
    e.motion.y = static_cast<Uint16>(y);
    pending.push_back(e);
}

void driver_mouse_button(int down, int x, int y) {
    SDL_Event e{};
    e.type = static_cast<Uint8>(down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP);
    e.button.button = SDL_BUTTON_LEFT;
    e.button.x = static_cast<Uint16>(x);
    e.button.y = static_cast<Uint16>(y);
    pending.push_back(e);
}

void driver_set_pad_axes(const int16_t *values, int count) {
    axis_count = count < NUM_PAD_AXES ? count : NUM_PAD_AXES;
    std::memset(axes, 0, sizeof axes);
    std::memcpy(axes, values, sizeof(int16_t) * axis_count);
}

void driver_set_drawing(int on) { io.draw = on; }

void driver_pass(int ticks) {
    GAME_ASSERT(ticks >= 1 && ticks <= MAX_TICKS_PER_PASS);
    clock_ms = main_last_tick_time() + TICK_MS * static_cast<uint32_t>(ticks);
    main_pass(&io);
}

void driver_run_ticks(int count) {
    for (int i = 0; i < count; i++)
        driver_pass(1);
}

bool driver_save_frame(const char *path) {
    std::vector<unsigned char> pixels(static_cast<size_t>(screen_width) * screen_height * 3);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadBuffer(GL_BACK);
    glReadPixels(0, 0, screen_width, screen_height, GL_RGB, GL_UNSIGNED_BYTE, pixels.data());
    FILE *file = std::fopen(path, "wb");
    if (!file)
        return false;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    png_init_io(png, file);
    png_set_IHDR(png, info, screen_width, screen_height, 8, PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    for (int y = screen_height - 1; y >= 0; y--) // OpenGL rows run bottom up
        png_write_row(png, &pixels[static_cast<size_t>(y) * screen_width * 3]);
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    return std::fclose(file) == 0;
}
