// Start-up, the main loop with its fixed 33 ms ticks, and shutdown.
#include "app/main.h"

#include "app/command_line.h"
#include "app/data_folder.h"
#include "app/display.h"
#include "app/demo.h"
#include "app/fatal.h"
#include "app/game_state.h"
#include "app/input.h"
#include "app/options.h"
#include "app/user_file.h"
#include "app/yuv.h"
#include "audio/audio.h"
#include "entities/arena.h"
#include "entities/bomb.h"
#include "entities/foe.h"
#include "entities/laser.h"
#include "entities/missile.h"
#include "entities/powerup.h"
#include "entities/settings.h"
#include "entities/ship.h"
#include "fx/background.h"
#include "fx/bubbles.h"
#include "fx/explosion.h"
#include "fx/water.h"
#include "game/hud.h"
#include "game/in_game.h"
#include "game/levels.h"
#include "gfx/cursor.h"
#include "gfx/gl_util.h"
#include "gfx/particle.h"
#include "gfx/shader.h"
#include "ui/credits.h"
#include "ui/font_render.h"
#include "ui/front_end.h"
#include "ui/highscores.h"
#include "util/rand.h"

#include <GL/glew.h>
#include <GL/glu.h>
#include <SDL/SDL.h>
#include <cstdio>


namespace {

constexpr uint32_t RANDOM_SEED = 322419390u;
constexpr const char *OPTIONS_FILE = "options.txt";
constexpr const char *SETTINGS_FILE = "settings.txt";
constexpr const char *CURSOR_FILE = "cursor.png";

uint32_t last_tick_time = 0;
SDL_Joystick *joystick = nullptr;
bool options_forced = false;

int sdl_poll_event(SDL_Event *event) { return SDL_PollEvent(event); }
uint32_t sdl_get_ticks() { return SDL_GetTicks(); }
void sdl_delay(uint32_t ms) { SDL_Delay(ms); }

int sdl_read_pad_axes(int16_t *axes) {
    if (!joystick)
        return 0;
    SDL_JoystickUpdate();
    int count = SDL_JoystickNumAxes(joystick);
    if (count > NUM_PAD_AXES)
        count = NUM_PAD_AXES;
    for (int a = 0; a < count; a++)
        axes[a] = SDL_JoystickGetAxis(joystick, a);
    return count;
}

void gl_clear_buffers() { glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT); }
void sdl_swap_buffers() { SDL_GL_SwapBuffers(); }

void dispatch_input() {
    if (pass_mouse.moved) {
        mouse_x = pass_mouse.x;
        mouse_y = pass_mouse.y;
        current_state->mouse_motion(current_state, pass_mouse.x, pass_mouse.y);
    }
    if (pass_mouse.button_down)
        current_state->mouse_button_down(current_state, pass_mouse.x, pass_mouse.y);
    if (pass_mouse.button_up)
        current_state->mouse_button_up(current_state, pass_mouse.x, pass_mouse.y);
    for (int key = 0; key < NUM_KEY_SYMBOLS; key++)
        if (input_key_newly_pressed(key))
            current_state->key_pressed(current_state, key);
    for (int bit = 0; bit < NUM_PAD_BITS; bit++)
        if (input_pad_newly_set(bit))
            current_state->pad_input(current_state, bit);
}

void apply_switches(const command_line_switches *switches) {
    general_settings *general = options.general;
    general->dump_stick = switches->dump_stick;
    general->playback_stick = switches->playback_stick;
    general->dump_yuv = switches->dump_yuv;
}

void open_joystick() {
    joystick = nullptr;
    if (SDL_InitSubSystem(SDL_INIT_JOYSTICK) == 0 && SDL_NumJoysticks() > 0)
        joystick = SDL_JoystickOpen(0);
}

bool extension_offered(const char *name) {
    return glewGetExtension(name) == GL_TRUE;
}

// Writes each line as its test is made; the pbuffer pair only matters without FBOs.
void report_extensions() {
    general_settings *general = options.general;
    if (extension_offered("GL_EXT_framebuffer_object")) {
        general->has_fbo = 1;
        std::fputs("FBO available.\n", stderr);
    } else {
        std::fputs("FBO not available.\n", stderr);
    }
    if (!general->has_fbo) {
        if (extension_offered("WGL_ARB_pbuffer") && extension_offered("WGL_ARB_pixel_format")) {
            general->has_pbuffer = 1;
            std::fputs("p-buffer available.\n", stderr);
            if (extension_offered("WGL_ARB_render_texture")) {
                general->has_render_texture = 1;
                std::fputs("p-buffer/WGL_ARB_render_texture available.\n", stderr);
            } else {
                std::fputs("p-buffer/WGL_ARB_render_texture not available.\n", stderr);
            }
        } else {
            std::fputs("p-buffer not available.\n", stderr);
        }
    }
    if (extension_offered("GL_ARB_vertex_buffer_object")) {
        general->has_vbo = 1;
        std::fputs("VBO available.\n", stderr);
    } else {
        std::fputs("VBO not available.\n", stderr);
    }
}

// Every module loads its resources, in an order that lets later ones use earlier ones.
void load_modules() {
    fonts_load();
    shader_programs_load();
    audio_init();
    main_menu_init();
    pause_menu_init();
    highscores_load();
    high_score_entry_init();
    levels_load();
    game_check_start();
    arena_load();
    foes_load();
    ship_load();
    powerups_load();
    hud_init();
    missiles_load();
    bombs_load();
    laser_load();
    particles_init();
    explosions_init();
    background_init();
    water_init();
    bubbles_init();
    demo_load();
    // The credits have nothing to load.
    SDL_SetCursor(cursor_from_png(CURSOR_FILE));
}

// SDL 1.2 on top of SDL 2 can draw the window through a framebuffer object of
// its own, which it scales onto the screen at each swap. Binding framebuffer 0
// must then mean that framebuffer, not the bare window, so the binding goes
// through SDL's own entry point, which knows; with a plain SDL 1.2 it is the
// driver's function as before.
void bind_framebuffers_through_sdl() {
    if (void *bind = SDL_GL_GetProcAddress("glBindFramebufferEXT"))
        __glewBindFramebufferEXT = reinterpret_cast<PFNGLBINDFRAMEBUFFEREXTPROC>(bind);
}

void set_base_gl_state() {
    glClearColor(0.f, 0.f, 0.f, 0.f);
    glDisable(GL_LIGHTING);
    glDisable(GL_CULL_FACE);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_TEXTURE_2D);
    glDisable(GL_COLOR_MATERIAL);
}

} // namespace

void main_startup(const command_line_switches *switches, const options_record *forced_options) {
    data_folder_enter();
    input_init();

    settings_load(SETTINGS_FILE);
    options_forced = forced_options != nullptr;
    if (forced_options)
        options = *forced_options;
    else
        options_load(&options, user_file_path(OPTIONS_FILE).c_str());
    options.general = general_settings_record;
    options_sanitize(&options);
    if (switches)
        apply_switches(switches);

    // OpenAL plays the sound; SDL's own audio is not needed, so a machine
    // without an SDL audio driver still runs the game.
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_AUDIO) < 0 && SDL_Init(SDL_INIT_VIDEO) < 0)
        fatal_error("SDL_Init: %s", SDL_GetError());
    open_joystick();

    SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 1);
    set_video_mode();
    SDL_WM_SetCaption("Kelvaris", "Kelvaris");

    const GLenum glew_status = glewInit();
    if (glew_status != GLEW_OK)
        fatal_error("glewInit failed: %s", reinterpret_cast<const char *>(glewGetErrorString(glew_status)));
    if (!extension_offered("GL_ARB_multitexture"))
        fatal_error("multitexture not supported");
    bind_framebuffers_through_sdl();
    report_extensions();

    set_base_gl_state();
    setup_projection();
    shader_context_create();
    rand_seed(RANDOM_SEED);

    load_modules();

    enter_main_menu();
    running = 1;
    main_loop_start(SDL_GetTicks());
}

int main_shutdown() {
    audio_shutdown();
    background_release();
    water_release();
    bubbles_release();
    foes_free();
    shader_programs_destroy();
    shader_context_destroy();
    texture_table_free();
    fonts_release_lists();
    SDL_Quit();
    if (options_forced)
        return 0;
    // A file that cannot be saved must not cost the other: the session's
    // new high scores survive a failed options save, and the other way round.
    int status = 0;
    for (const std::string &failure :
         {options_write(&options, user_file_path_to_write(OPTIONS_FILE).c_str()),
          highscores_save()}) {
        if (failure.empty())
            continue;
        std::fprintf(stderr, "kelvaris: %s", failure.c_str());
        status = 1;
    }
    return status;
}

const main_loop_io sdl_loop_io = {sdl_poll_event,    sdl_get_ticks,    sdl_delay,
                                  sdl_read_pad_axes, gl_clear_buffers, sdl_swap_buffers, 1};

tick_plan main_schedule_ticks(uint32_t now, uint32_t *last) {
    const uint32_t elapsed = now - *last;
    const uint32_t n = elapsed / TICK_MS;
    if (n < 1) {
        *last += TICK_MS;
        return {1, TICK_MS - elapsed};
    }
    if (n <= static_cast<uint32_t>(MAX_TICKS_PER_PASS)) {
        *last += TICK_MS * n;
        return {static_cast<int>(n), 0};
    }
    *last = now;
    return {MAX_TICKS_PER_PASS, 0};
}

void main_loop_start(uint32_t now) { last_tick_time = now; }

uint32_t main_last_tick_time() { return last_tick_time; }

void main_pass(const main_loop_io *io) {
    input_begin_pass();
    SDL_Event event;
    while (io->poll_event(&event))
        if (input_collect_event(&event))
            running = 0;

    int16_t axes[NUM_PAD_AXES];
    const int axis_count = io->read_pad_axes(axes);
    if (axis_count > 0)
        input_read_pad(axes, axis_count);

    dispatch_input();
    input_map_controls(&options);

    const tick_plan plan = main_schedule_ticks(io->get_ticks(), &last_tick_time);
    if (plan.sleep_ms)
        io->delay(plan.sleep_ms);
    for (int i = 0; i < plan.ticks; i++) {
        music_update();
        current_state->tick(current_state);
    }

    if (!io->draw)
        return;
    io->clear_buffers();
    current_state->draw(current_state);
    // The frame is read before the swap, while the back buffer still holds it.
    const bool dump_frame = options.general && options.general->dump_yuv;
    if (dump_frame)
        yuv_capture_frame();
    io->swap_buffers();
    if (dump_frame)
        yuv_dump_frame();
}

int main_run(int argc, char **argv) {
    command_line_switches switches{};
    const char *unknown = nullptr;
    switch (command_line_read(argc, argv, &switches, &unknown)) {
    case COMMAND_LINE_HELP:
        command_line_print_help(stdout);
        return 0;
    case COMMAND_LINE_VERSION:
        command_line_print_version(stdout);
        return 0;
    case COMMAND_LINE_UNKNOWN:
        command_line_print_unknown(stderr, unknown);
        return 2;
    case COMMAND_LINE_RUN:
        break;
    }
    main_startup(&switches, nullptr);
    while (running)
        main_pass(&sdl_loop_io);
    return main_shutdown();
}
