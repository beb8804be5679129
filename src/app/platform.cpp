// SDL 1.2 as the game's platform.
#include "app/platform.h"

#include "app/frame_pacer.h"
#include "app/yuv.h"
#include "core/display.h"
#include "core/input.h"
#include "core/options.h"
#include "core/platform.h"
#include "core/settings.h"
#include "rendering/gfx/cursor.h"
#include "util/fatal.h"

#include <SDL/SDL.h>
#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace {

SDL_Joystick *joystick = nullptr;
// The screen's real full-screen modes, and whether sdl12-compat scales a full
// screen of another size onto the display (decided as SDL starts).
std::vector<display_size> real_modes;
bool full_screen_scales = true;
SDL_Cursor *cursor = nullptr;
bool video_started = false;

// The screen's full-screen modes and the desktop's size, asked before the
// first window opens (afterwards SDL would report the window's own size).
void find_screen_modes() {
    std::vector<display_size> modes;
    SDL_Rect **list = SDL_ListModes(nullptr, SDL_OPENGL | SDL_FULLSCREEN);
    if (list && list != reinterpret_cast<SDL_Rect **>(-1))
        for (int i = 0; list[i]; i++)
            modes.push_back({list[i]->w, list[i]->h});
    real_modes = modes;
    display_size desktop = {0, 0};
    if (const SDL_VideoInfo *info = SDL_GetVideoInfo())
        desktop = {info->current_w, info->current_h};
    display_set_screen(modes, desktop);
}

// Without sdl12-compat's scaling a full screen takes the display's mode of
// its size, and a size the display does not have would leave the picture in
// a corner of a larger screen: such a full screen opens at the desktop's size.
display_size full_screen_size(display_size size) {
    const display_size desktop = display_desktop_size();
    if (!options.fullscreen_enabled || full_screen_scales || desktop.width <= 0 ||
        std::find(real_modes.begin(), real_modes.end(), size) != real_modes.end())
        return size;
    return desktop;
}

void sdl_set_video_mode() {
    // A saved mode the screen no longer offers opens at the desktop's size,
    // and the options keep the size the window really has.
    const display_size size = full_screen_size(display_size_of(&options));
    display_choose(&options, size);
    screen_width = size.width;
    screen_height = size.height;
    Uint32 flags = SDL_OPENGL;
    if (options.fullscreen_enabled)
        flags |= SDL_FULLSCREEN;
    // Swaps that wait for the display pace the frames drawn between ticks.
    SDL_GL_SetAttribute(SDL_GL_SWAP_CONTROL, 1);
    if (!SDL_SetVideoMode(screen_width, screen_height, 0, flags))
        fatal_error("SDL_SetVideoMode: %s", SDL_GetError());
    int swap_waits = 0;
    frame_pacer_reset(SDL_GL_GetAttribute(SDL_GL_SWAP_CONTROL, &swap_waits) == 0 && swap_waits == 1);
    if (options.general && options.general->dump_yuv)
        yuv_buffers_allocate(screen_width, screen_height);
}

const platform_calls SDL_CALLS = {sdl_set_video_mode, platform_sdl_ticks};

} // namespace

void platform_sdl_init() {
    // sdl12-compat draws an OpenGL window into a framebuffer of its own and
    // scales that onto the screen at every swap: a whole extra pass over the
    // screen, which only a full screen of another size than the display's
    // needs. It decides once, as SDL starts, so a game started in a window
    // draws straight into it (a player's own setting of the variable wins).
    if (!options.fullscreen_enabled)
        setenv("SDL12COMPAT_OPENGL_SCALING", "0", 0);
    const char *scaling = std::getenv("SDL12COMPAT_OPENGL_SCALING");
    full_screen_scales = !(scaling && std::strcmp(scaling, "0") == 0);
    // OpenAL plays the sound; SDL's own audio is not needed, so a machine
    // without an SDL audio driver still runs the game.
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_AUDIO) < 0 && SDL_Init(SDL_INIT_VIDEO) < 0)
        fatal_error("SDL_Init: %s", SDL_GetError());
    video_started = true;
    find_screen_modes();
    joystick = nullptr;
    if (SDL_InitSubSystem(SDL_INIT_JOYSTICK) == 0 && SDL_NumJoysticks() > 0)
        joystick = SDL_JoystickOpen(0);
}

void platform_sdl_install() {
    platform_install(&SDL_CALLS);
}

int platform_sdl_poll_event(input_event *event) {
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
        switch (e.type) {
        case SDL_KEYDOWN:
        case SDL_KEYUP:
            *event = {e.type == SDL_KEYDOWN ? INPUT_KEY_DOWN : INPUT_KEY_UP, e.key.keysym.sym, 0, 0};
            return 1;
        case SDL_MOUSEMOTION:
            *event = {INPUT_MOUSE_MOTION, 0, e.motion.x, e.motion.y};
            return 1;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP:
            *event = {e.type == SDL_MOUSEBUTTONDOWN ? INPUT_MOUSE_BUTTON_DOWN : INPUT_MOUSE_BUTTON_UP,
                      0, e.button.x, e.button.y};
            return 1;
        case SDL_QUIT:
            *event = {INPUT_QUIT, 0, 0, 0};
            return 1;
        default:
            break;
        }
    }
    return 0;
}

uint32_t platform_sdl_ticks() {
    return SDL_GetTicks();
}

void platform_sdl_delay(uint32_t ms) {
    SDL_Delay(ms);
}

int platform_sdl_read_pad_axes(int16_t *axes, int max) {
    if (!joystick)
        return 0;
    SDL_JoystickUpdate();
    int count = SDL_JoystickNumAxes(joystick);
    if (count > max)
        count = max;
    for (int a = 0; a < count; a++)
        axes[a] = SDL_JoystickGetAxis(joystick, a);
    return count;
}

void platform_sdl_swap_buffers() {
    SDL_GL_SwapBuffers();
}

void platform_show_cursor(bool shown) {
    if (video_started)
        SDL_ShowCursor(shown ? SDL_ENABLE : SDL_DISABLE);
}

void platform_set_cursor_from_png(const char *path) {
    cursor_planes planes = cursor_planes_from_png(path);
    cursor = SDL_CreateCursor(planes.data.data(), planes.mask.data(), planes.width, planes.height,
                              0, 0);
    SDL_SetCursor(cursor);
}

void platform_sdl_quit() {
    joystick = nullptr;
    cursor = nullptr;
    video_started = false;
    platform_install(nullptr);
    SDL_Quit();
}
