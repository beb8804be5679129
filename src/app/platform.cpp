// SDL 2 as the game's platform: one resizable window with its OpenGL
// context, full screen on the desktop's own mode (a resolution of another
// size drawn into a framebuffer of that size and scaled onto the display at
// the swap), events in the game's terms, the pad (through gamepad), the
// clock and the cursor. Alt+Enter switches between the window and the full screen and F12
// takes a screenshot, whatever the game is doing.
#include "app/platform.h"

#include "app/frame_pacer.h"
#include "app/gamepad.h"
#include "app/keymap.h"
#include "app/screenshot.h"
#include "app/yuv.h"
#include "core/display.h"
#include "core/input.h"
#include "core/options.h"
#include "core/platform.h"
#include "core/settings.h"
#include "rendering/gfx/cursor.h"
#include "rendering/gfx/display_draw.h"
#include "util/fatal.h"

#include <GL/glew.h>
#include <SDL.h>
#include <algorithm>
#include <cmath>
#include <vector>

namespace {

constexpr const char *CAPTION = "Kelvaris";
// A smaller window shows too little of the arena to play in.
constexpr display_size SMALLEST_WINDOW = {320, 240};
// A window manager's frame is thinner than this: a window this far inside
// the work area fits whatever frame it gets.
constexpr int FRAME_ALLOWANCE = 100;
// How long a window that may not fit waits for the window manager to report
// its frame, in milliseconds (no frame ever comes without a window manager).
constexpr uint32_t FRAME_WAIT_MS = 250;

SDL_Window *window = nullptr;
SDL_GLContext context = nullptr;
SDL_Cursor *cursor = nullptr;
bool video_started = false;
bool driver_paces = false; // the driver granted swaps that wait for the display

// A full screen at another size than the display's is drawn here and scaled
// onto the display at each swap.
struct scaled_screen {
    GLuint framebuffer = 0, colour = 0, depth_stencil = 0;
    display_size size = {0, 0};
};
scaled_screen scaled;

// The window's size in the desktop's units (those of mouse events) and in
// pixels, and where the game's screen lies in it, in pixels from the top left.
display_size window_units = {0, 0};
display_size drawable = {0, 0};
display_rect view = {0, 0, 0, 0};
// The window's size changed since the driver last sized its buffers.
bool window_buffers_stale = false;

// The display's modes and the desktop's own, for the Display menu.
void find_screen_modes() {
    std::vector<display_size> modes;
    const int count = SDL_GetNumDisplayModes(0);
    for (int i = 0; i < count; i++) {
        SDL_DisplayMode mode;
        if (SDL_GetDisplayMode(0, i, &mode) == 0)
            modes.push_back({mode.w, mode.h});
    }
    display_size desktop = {0, 0};
    SDL_DisplayMode mode;
    if (SDL_GetDesktopDisplayMode(0, &mode) == 0)
        desktop = {mode.w, mode.h};
    display_set_screen(modes, desktop);
}

int window_display() {
    const int index = window ? SDL_GetWindowDisplayIndex(window) : 0;
    return index >= 0 ? index : 0;
}

bool full_screen() {
    return window && (SDL_GetWindowFlags(window) & SDL_WINDOW_FULLSCREEN) != 0;
}

// The window manager's frame around the window; with wait, given a moment
// to report it (it does once the window is shown).
display_borders window_borders(bool wait) {
    display_borders b = {0, 0, 0, 0};
    const uint32_t start = SDL_GetTicks();
    for (;;) {
        if (SDL_GetWindowBordersSize(window, &b.top, &b.left, &b.bottom, &b.right) != 0)
            return {0, 0, 0, 0};
        if (!wait || b.top || b.left || b.bottom || b.right ||
            SDL_GetTicks() - start >= FRAME_WAIT_MS)
            return b;
        SDL_PumpEvents();
        SDL_Delay(10);
    }
}

// The window at the size the options keep, never larger than the desktop's
// work area can show with the window's frame, and moved inside it if its
// frame would run off it.
void fit_window() {
    SDL_Rect area;
    if (SDL_GetDisplayUsableBounds(window_display(), &area) != 0)
        return;
    const display_size wanted = display_window_size(&options);
    const bool tight = wanted.width > area.w - FRAME_ALLOWANCE || wanted.height > area.h - FRAME_ALLOWANCE;
    const display_borders b = window_borders(tight);
    const display_size size = display_fit_window(wanted, {area.w, area.h}, b, SMALLEST_WINDOW);
    int width, height;
    SDL_GetWindowSize(window, &width, &height);
    if (width != size.width || height != size.height)
        SDL_SetWindowSize(window, size.width, size.height);
    if (!tight)
        return; // the window manager places it, and it fits wherever that is
    // The frame's top left corner, moved inside the work area.
    int x, y;
    SDL_GetWindowPosition(window, &x, &y);
    const int frame_width = size.width + b.left + b.right;
    const int frame_height = size.height + b.top + b.bottom;
    const int left = std::max(area.x, std::min(x - b.left, area.x + area.w - frame_width));
    const int top = std::max(area.y, std::min(y - b.top, area.y + area.h - frame_height));
    if (left + b.left != x || top + b.top != y)
        SDL_SetWindowPosition(window, left + b.left, top + b.top);
}

void release_scaled_screen() {
    if (scaled.framebuffer) {
        glBindFramebufferEXT(GL_FRAMEBUFFER_EXT, 0);
        glDeleteFramebuffersEXT(1, &scaled.framebuffer);
        glDeleteRenderbuffersEXT(1, &scaled.colour);
        glDeleteRenderbuffersEXT(1, &scaled.depth_stencil);
    }
    scaled = {};
    display_set_screen_framebuffer(0);
}

// A framebuffer of the given size with the window's attachments (colour,
// depth and the stencil the water's mask needs); false, with none made, where
// the driver cannot scale one onto the window.
bool make_scaled_screen(display_size size) {
    if (scaled.framebuffer && scaled.size == size)
        return true;
    release_scaled_screen();
    if (!GLEW_EXT_framebuffer_object || !GLEW_EXT_framebuffer_blit ||
        !GLEW_EXT_packed_depth_stencil)
        return false;
    glGenFramebuffersEXT(1, &scaled.framebuffer);
    glBindFramebufferEXT(GL_FRAMEBUFFER_EXT, scaled.framebuffer);
    glGenRenderbuffersEXT(1, &scaled.colour);
    glBindRenderbufferEXT(GL_RENDERBUFFER_EXT, scaled.colour);
    glRenderbufferStorageEXT(GL_RENDERBUFFER_EXT, GL_RGBA8, size.width, size.height);
    glFramebufferRenderbufferEXT(GL_FRAMEBUFFER_EXT, GL_COLOR_ATTACHMENT0_EXT, GL_RENDERBUFFER_EXT,
                                 scaled.colour);
    glGenRenderbuffersEXT(1, &scaled.depth_stencil);
    glBindRenderbufferEXT(GL_RENDERBUFFER_EXT, scaled.depth_stencil);
    glRenderbufferStorageEXT(GL_RENDERBUFFER_EXT, GL_DEPTH24_STENCIL8_EXT, size.width, size.height);
    glFramebufferRenderbufferEXT(GL_FRAMEBUFFER_EXT, GL_DEPTH_ATTACHMENT_EXT, GL_RENDERBUFFER_EXT,
                                 scaled.depth_stencil);
    glFramebufferRenderbufferEXT(GL_FRAMEBUFFER_EXT, GL_STENCIL_ATTACHMENT_EXT, GL_RENDERBUFFER_EXT,
                                 scaled.depth_stencil);
    glBindRenderbufferEXT(GL_RENDERBUFFER_EXT, 0);
    const bool complete =
        glCheckFramebufferStatusEXT(GL_FRAMEBUFFER_EXT) == GL_FRAMEBUFFER_COMPLETE_EXT;
    if (!complete) {
        release_scaled_screen();
        return false;
    }
    scaled.size = size;
    display_set_screen_framebuffer(scaled.framebuffer);
    return true;
}

// The game's screen from the window as it is now: in a window and on a full
// screen at the display's own size the window's pixels themselves; a full
// screen at another size, a framebuffer of that size scaled onto the window.
void take_window_size() {
    const display_size drawn = drawable;
    SDL_GetWindowSize(window, &window_units.width, &window_units.height);
    SDL_GL_GetDrawableSize(window, &drawable.width, &drawable.height);
    drawable.width = std::max(drawable.width, 1);
    drawable.height = std::max(drawable.height, 1);
    if (drawable != drawn && drawn.width > 0)
        window_buffers_stale = true;
    const display_size wanted = display_size_of(&options);
    const bool desktop_own = (options.resolution == RESOLUTION_SCREEN_MODE &&
                              options.mode_width == 0 && options.mode_height == 0) ||
                             wanted == drawable;
    display_size screen = drawable;
    if (full_screen() && !desktop_own && make_scaled_screen(wanted))
        screen = wanted;
    else
        release_scaled_screen();
    view = display_letterbox(screen, drawable);
    display_bind_screen_framebuffer();
    if (screen.width != screen_width || screen.height != screen_height) {
        screen_width = screen.width;
        screen_height = screen.height;
        if (options.general && options.general->dump_yuv)
            yuv_buffers_allocate(screen_width, screen_height);
    }
    if (!full_screen()) {
        options.window_width = window_units.width;
        options.window_height = window_units.height;
    }
}

// The driver sizes the window's buffers anew at a swap, not before: one
// swap now, of the last frame again, and the next frame is drawn whole at
// the window's new size rather than cut to its old one.
void renew_window_buffers() {
    if (!window_buffers_stale)
        return;
    window_buffers_stale = false;
    SDL_GL_SwapWindow(window);
}

// Where the window stood before it covered the display, to stand there again.
SDL_Point window_place = {SDL_WINDOWPOS_UNDEFINED, SDL_WINDOWPOS_UNDEFINED};

// A window manager makes a full-screen window cover the display; without
// one (a bare X server) the window must take the display's place and size
// itself, while it is still a window.
void cover_display() {
    SDL_Rect bounds;
    if (SDL_GetDisplayBounds(window_display(), &bounds) != 0)
        return;
    SDL_GetWindowPosition(window, &window_place.x, &window_place.y);
    SDL_SetWindowPosition(window, bounds.x, bounds.y);
    SDL_SetWindowSize(window, bounds.w, bounds.h);
}

void open_window() {
    display_size size = display_window_size(&options);
    int x = SDL_WINDOWPOS_UNDEFINED, y = SDL_WINDOWPOS_UNDEFINED;
    Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
    SDL_Rect bounds;
    if (options.fullscreen_enabled && SDL_GetDisplayBounds(0, &bounds) == 0) {
        // Opened over the whole display, with or without a window manager.
        flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
        x = bounds.x;
        y = bounds.y;
        size = {bounds.w, bounds.h};
    }
    window = SDL_CreateWindow(CAPTION, x, y, std::max(size.width, SMALLEST_WINDOW.width),
                              std::max(size.height, SMALLEST_WINDOW.height), flags);
    if (!window)
        fatal_error("SDL_SetVideoMode: %s", SDL_GetError());
    context = SDL_GL_CreateContext(window);
    if (!context)
        fatal_error("SDL_SetVideoMode: %s", SDL_GetError());
    SDL_SetWindowMinimumSize(window, SMALLEST_WINDOW.width, SMALLEST_WINDOW.height);
    const GLenum glew_status = glewInit();
    if (glew_status != GLEW_OK)
        fatal_error("glewInit failed: %s",
                    reinterpret_cast<const char *>(glewGetErrorString(glew_status)));
    // Swaps that wait for the display pace the frames drawn between ticks:
    // adaptive where the driver offers it (a late frame is shown at once
    // rather than a whole refresh later), else every refresh; without either
    // the frame pacer keeps time.
    driver_paces = SDL_GL_SetSwapInterval(-1) == 0 || SDL_GL_SetSwapInterval(1) == 0;
}

// Opens the window, or changes it to what the options ask for now.
void sdl_set_video_mode() {
    if (!window) {
        open_window();
    } else if (options.fullscreen_enabled) {
        if (!full_screen())
            cover_display();
        SDL_SetWindowFullscreen(window, SDL_WINDOW_FULLSCREEN_DESKTOP);
    } else {
        const bool was_full = full_screen();
        SDL_SetWindowFullscreen(window, 0);
        const display_size size = display_window_size(&options);
        SDL_SetWindowSize(window, size.width, size.height);
        if (was_full && window_place.x != SDL_WINDOWPOS_UNDEFINED)
            SDL_SetWindowPosition(window, window_place.x, window_place.y);
    }
    if (!full_screen())
        fit_window();
    take_window_size();
    renew_window_buffers();
    frame_pacer_reset(driver_paces);
}

// The window's size changed (by the player, the window manager or a switch
// of full screen): the game draws at the new size from the next frame on.
void window_size_changed() {
    const int width = screen_width, height = screen_height;
    take_window_size();
    if (screen_width != width || screen_height != height)
        setup_projection();
}

void toggle_full_screen() {
    options.fullscreen_enabled = options.fullscreen_enabled ? 0 : 1;
    sdl_set_video_mode();
    setup_projection();
}

// A pointer position in the window's units as a position on the game's
// screen, in its pixels from the top left.
int screen_x(int x) {
    const double pixels = static_cast<double>(x) * drawable.width / std::max(window_units.width, 1);
    return static_cast<int>(std::floor((pixels - view.x) * screen_width / std::max(view.width, 1)));
}

int screen_y(int y) {
    const double pixels =
        static_cast<double>(y) * drawable.height / std::max(window_units.height, 1);
    return static_cast<int>(std::floor((pixels - view.y) * screen_height / std::max(view.height, 1)));
}

// Keys the platform answers itself, whatever state the game is in; true
// when the key was one of them.
bool platform_key(const SDL_KeyboardEvent &key) {
    const SDL_Keycode sym = key.keysym.sym;
    if ((sym == SDLK_RETURN || sym == SDLK_KP_ENTER) && (key.keysym.mod & KMOD_ALT)) {
        if (key.type == SDL_KEYDOWN)
            toggle_full_screen();
        return true;
    }
    if (sym == SDLK_F12) {
        if (key.type == SDL_KEYDOWN)
            screenshot_request();
        return true;
    }
    return false;
}

// The game's event for an SDL event; false for one the game does not use.
bool game_event(const SDL_Event &e, input_event *event) {
    switch (e.type) {
    case SDL_KEYDOWN:
    case SDL_KEYUP: {
        // A held key's repeats change nothing: the game sees keys go down and up.
        if (e.key.repeat || platform_key(e.key))
            return false;
        const int key = keymap_from_sdl(e.key.keysym.sym);
        if (key == 0)
            return false;
        *event = {e.type == SDL_KEYDOWN ? INPUT_KEY_DOWN : INPUT_KEY_UP, key, 0, 0};
        return true;
    }
    case SDL_MOUSEMOTION:
        *event = {INPUT_MOUSE_MOTION, 0, screen_x(e.motion.x), screen_y(e.motion.y)};
        return true;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
        *event = {e.type == SDL_MOUSEBUTTONDOWN ? INPUT_MOUSE_BUTTON_DOWN : INPUT_MOUSE_BUTTON_UP, 0,
                  screen_x(e.button.x), screen_y(e.button.y)};
        return true;
    case SDL_QUIT:
        *event = {INPUT_QUIT, 0, 0, 0};
        return true;
    case SDL_WINDOWEVENT:
        if (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) {
            window_size_changed();
        } else if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST) {
            *event = {INPUT_FOCUS_LOST, 0, 0, 0};
            return true;
        }
        return false;
    default:
        return gamepad_event(e, event);
    }
}

// The scaled screen onto the window, with black bars where the shapes differ.
void present_scaled_screen() {
    glBindFramebufferEXT(GL_READ_FRAMEBUFFER_EXT, scaled.framebuffer);
    glBindFramebufferEXT(GL_DRAW_FRAMEBUFFER_EXT, 0);
    glPushAttrib(GL_COLOR_BUFFER_BIT | GL_SCISSOR_BIT);
    glDisable(GL_SCISSOR_TEST);
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    glClearColor(0.f, 0.f, 0.f, 1.f);
    glClear(GL_COLOR_BUFFER_BIT);
    // OpenGL counts rows from the bottom.
    const int bottom = drawable.height - view.y - view.height;
    glBlitFramebufferEXT(0, 0, scaled.size.width, scaled.size.height, view.x, bottom,
                         view.x + view.width, bottom + view.height, GL_COLOR_BUFFER_BIT, GL_LINEAR);
    glPopAttrib();
}

// The window and its context go, with the framebuffer of a scaled full screen.
void close_window() {
    if (context) {
        release_scaled_screen();
        SDL_GL_DeleteContext(context);
    }
    context = nullptr;
    if (window)
        SDL_DestroyWindow(window);
    window = nullptr;
    window_units = drawable = {0, 0};
    window_buffers_stale = false;
}

const platform_calls SDL_CALLS = {sdl_set_video_mode, platform_sdl_ticks, gamepad_rumble};

} // namespace

void platform_sdl_init() {
    // A full screen on the desktop stays where it is when another window
    // takes the focus: the game pauses under it instead.
    SDL_SetHint(SDL_HINT_VIDEO_MINIMIZE_ON_FOCUS_LOSS, "0");
    // OpenAL plays the sound; SDL's own audio is not needed, so a machine
    // without an SDL audio driver still runs the game.
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_AUDIO) < 0 && SDL_Init(SDL_INIT_VIDEO) < 0)
        fatal_error("SDL_Init: %s", SDL_GetError());
    video_started = true;
    find_screen_modes();
    gamepad_open();
    platform_sdl_window_depth(true);
}

void platform_sdl_window_depth(bool wanted) {
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, wanted ? 16 : 0);
    SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, wanted ? 1 : 0);
    // A context keeps the buffers it was made with: the next video mode
    // opens the window anew.
    close_window();
}

void platform_sdl_install() {
    platform_install(&SDL_CALLS);
}

int platform_sdl_poll_event(input_event *event) {
    SDL_Event e;
    while (SDL_PollEvent(&e))
        if (game_event(e, event))
            return 1;
    renew_window_buffers(); // once for all the sizes a window went through meanwhile
    return 0;
}

uint32_t platform_sdl_ticks() {
    return SDL_GetTicks();
}

void platform_sdl_delay(uint32_t ms) {
    SDL_Delay(ms);
}

int platform_sdl_read_pad_axes(int16_t *axes, int max) {
    return gamepad_read_axes(axes, max);
}

void platform_sdl_swap_buffers() {
    screenshot_before_swap();
    if (scaled.framebuffer) {
        present_scaled_screen();
        SDL_GL_SwapWindow(window);
        glBindFramebufferEXT(GL_FRAMEBUFFER_EXT, scaled.framebuffer);
    } else {
        SDL_GL_SwapWindow(window);
    }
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
    screenshot_finish();
    close_window();
    gamepad_close();
    if (cursor)
        SDL_FreeCursor(cursor);
    cursor = nullptr;
    video_started = false;
    platform_install(nullptr);
    SDL_Quit();
}
