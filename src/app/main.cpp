// Start-up, the main loop with its fixed 33 ms ticks, and shutdown.
#include "app/main.h"

#include "app/command_line.h"
#include "app/demo.h"
#include "app/frame_pacer.h"
#include "app/platform.h"
#include "app/replay_command.h"
#include "app/render_scale_auto.h"
#include "app/state_switches.h"
#include "app/yuv.h"
#include "audio/audio.h"
#include "core/data_folder.h"
#include "core/display.h"
#include "core/font.h"
#include "core/game_state.h"
#include "core/highscores.h"
#include "core/input.h"
#include "core/options.h"
#include "core/replay_file.h"
#include "core/replay_store.h"
#include "core/settings.h"
#include "core/user_file.h"
#include "rendering/entities/arena_draw.h"
#include "rendering/entities/bomb_draw.h"
#include "rendering/entities/foe_draw.h"
#include "rendering/entities/laser_draw.h"
#include "rendering/entities/missile_draw.h"
#include "rendering/entities/powerup_draw.h"
#include "rendering/entities/ship_draw.h"
#include "rendering/fx/background_draw.h"
#include "rendering/fx/bubbles_draw.h"
#include "rendering/fx/explosion_draw.h"
#include "rendering/fx/particle_draw.h"
#include "rendering/fx/water_draw.h"
#include "rendering/fx/water_sheet_pixels.h"
#include "rendering/game/hud.h"
#include "rendering/game/motion.h"
#include "rendering/gfx/display_draw.h"
#include "rendering/gfx/frame_parts.h"
#include "rendering/gfx/gl_util.h"
#include "rendering/gfx/render_scale.h"
#include "rendering/gfx/shader.h"
#include "rendering/text/font_render.h"
#include "simulation/entities/ship.h"
#include "simulation/fx/bubbles.h"
#include "simulation/game/in_game.h"
#include "simulation/game/levels.h"
#include "simulation/game/replay.h"
#include "simulation/game/replay_world.h"
#include "ui/credits.h"
#include "ui/front_end.h"
#include "ui/highscores_entry.h"
#include "ui/highscores_table.h"
#include "util/fatal.h"
#include "util/rand.h"

#include <GL/glew.h>
#include <malloc.h>
#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <string>

namespace {

constexpr uint32_t RANDOM_SEED = 322419390u;
constexpr const char *OPTIONS_FILE = "options.txt";
constexpr const char *CURSOR_FILE = "cursor.png";
// Loading time a pass may add while the title fades in: with the title's own
// drawing, a pass stays within its tick.
constexpr uint32_t LOAD_BUDGET_PER_PASS_MS = 12;
// See keep_the_heap_for_the_next_frame.
constexpr int HEAP_TOP_KEPT_BYTES = 16 << 20;
constexpr int MAPPED_BLOCK_BYTES = 1 << 20;

uint32_t last_tick_time = 0;
uint64_t ticks_run = 0;
bool options_forced = false;
bool windowed = false;

int sdl_read_pad_axes(int16_t *axes) { return platform_sdl_read_pad_axes(axes, NUM_PAD_AXES); }
// The screen's buffers, where the frame draws into them; a frame drawn
// off-screen and copied over the whole screen needs no clear of it (at
// 1920 x 1080 a clear fills 8 MB).
void gl_clear_buffers() {
    if (!render_scale_covers_window())
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
}

void dispatch_input() {
    // First, so that a game paused by it leaves the rest of the pass's input to the pause menu.
    if (pass_focus_lost)
        state_switches_focus_lost();
    if (pass_pad_removed)
        state_switches_pad_removed();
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

void set_cursor() { platform_set_cursor_from_png(CURSOR_FILE); }

// The audio device and sounds, played at the player's volumes.
void audio_start() {
    audio_init();
    audio_set_volumes(options.music_volume, options.effects_volume);
}

// Every module in its start-up order: what it needs to run, then what it
// needs to be drawn. A later module may use what an earlier one loaded; a
// headless start-up takes the first column only. The game itself loads the
// modules the title does not need (after_title) once its first frame is on
// the screen, in the same order, while the title fades in: none of them
// draws a random number, so the game's draws keep their order.
struct module_start {
    void (*load)();
    void (*load_drawing)();
    bool after_title;
};

const module_start MODULES[] = {
    {font_metrics_load, font_atlases_load, false},
    {nullptr, render_scale_init, false},
    {nullptr, shader_programs_load, true},
    {audio_start, nullptr, true},
    {main_menu_init, main_menu_load_logo, false},
    {pause_menu_init, nullptr, false},
    {highscores_load, highscores_table_init, false},
    {high_score_entry_init, high_score_entry_load_keys, false},
    {levels_load, nullptr, false},
    {game_check_start, nullptr, false},
    {replay_world_init, nullptr, false},
    {nullptr, arena_load, true},
    {settings_check_foes, foes_load, true},
    {ship_bind_settings, ship_load, true},
    {settings_check_powerups, powerups_load, true},
    {nullptr, hud_init, true},
    {settings_check_missiles, missiles_load, true},
    {nullptr, bombs_load, true},
    {nullptr, laser_load, true},
    {nullptr, particles_init, true},
    {nullptr, explosions_init, true},
    {nullptr, background_init, false},
    {nullptr, water_init, true},
    {bubbles_init, bubbles_build, false},
    {demo_load, nullptr, true},
    // The credits have nothing to load.
    {nullptr, set_cursor, false},
};
constexpr int NUM_MODULES = static_cast<int>(sizeof MODULES / sizeof MODULES[0]);

// The next module whose loading waits for the title, NUM_MODULES when none does.
int next_after_title = NUM_MODULES;

void load_module(const module_start &m, bool drawing) {
    if (m.load)
        m.load();
    if (drawing && m.load_drawing)
        m.load_drawing();
}

// Every module is loaded: no program is compiled any more.
void all_modules_loaded(bool drawing) {
    if (drawing)
        shader_release_compiler();
}

void load_modules(bool drawing, bool title_first) {
    next_after_title = NUM_MODULES;
    for (int i = 0; i < NUM_MODULES; i++) {
        if (title_first && MODULES[i].after_title) {
            next_after_title = std::min(next_after_title, i);
            continue;
        }
        load_module(MODULES[i], drawing);
    }
    if (next_after_title == NUM_MODULES)
        all_modules_loaded(drawing);
}

// Loads the modules that waited for the title, one after another, until the
// budget is spent (at least one), or all of them.
void load_after_title(uint32_t budget_ms) {
    const uint32_t start = platform_sdl_ticks();
    while (next_after_title < NUM_MODULES) {
        load_module(MODULES[next_after_title], true);
        do
            next_after_title++;
        while (next_after_title < NUM_MODULES && !MODULES[next_after_title].after_title);
        if (next_after_title == NUM_MODULES)
            all_modules_loaded(true);
        if (platform_sdl_ticks() - start >= budget_ms)
            break;
    }
}

// Whether a key, a mouse button or a pad direction went down this pass:
// input that can act, which needs every module loaded.
bool input_can_act() {
    if (pass_mouse.button_down || pass_mouse.button_up)
        return true;
    for (int key = 0; key < NUM_KEY_SYMBOLS; key++)
        if (input_key_newly_pressed(key))
            return true;
    for (int bit = 0; bit < NUM_PAD_BITS; bit++)
        if (input_pad_newly_set(bit))
            return true;
    return false;
}

void set_base_gl_state() {
    glClearColor(0.f, 0.f, 0.f, 0.f);
    glDisable(GL_LIGHTING);
    glDisable(GL_CULL_FACE);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_TEXTURE_2D);
    glDisable(GL_COLOR_MATERIAL);
}

// A software renderer takes a few megabytes of work space for each frame
// and frees it again. Left alone, the allocator hands the top of the heap
// back to the system whenever a couple of megabytes of it are free, and
// takes it again in a later frame, every page faulted in and zeroed anew
// (500 page faults for 2 MB, in every tenth frame or so, and more time
// lost where the renderer's threads wait for each other). Up to 16 MB
// free at the top now stay for the next frame (about 3 MB more resident
// in the attract mode, as measured). Blocks of a megabyte and more still come straight
// from the system, where the allocator's own moving threshold had them:
// the textures, and the renderer's large bin tables, which are mostly never
// touched when mapped but would be zeroed whole in the heap.
void keep_the_heap_for_the_next_frame() {
    mallopt(M_MMAP_THRESHOLD, MAPPED_BLOCK_BYTES);
    mallopt(M_TRIM_THRESHOLD, HEAP_TOP_KEPT_BYTES);
}

} // namespace

void main_startup(const command_line_switches *switches, const options_record *forced_options,
                  startup_mode mode) {
    const bool title_first = mode == STARTUP_TITLE_FIRST;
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

    windowed = mode != STARTUP_HEADLESS;
    if (windowed) {
        keep_the_heap_for_the_next_frame();
        // The window, captioned, with a stencil buffer and GLEW's entry points.
        platform_sdl_init();
        platform_sdl_install();
        // The scene is drawn off-screen, into a picture with its own depth
        // and stencil buffer, and the window is filled faster without them.
        platform_sdl_window_depth(false);
        set_video_mode();
        if (render_scale_wants_window_depth()) {
            // No framebuffer objects: the scene is drawn in the window itself.
            platform_sdl_window_depth(true);
            set_video_mode();
        }

        if (!extension_offered("GL_ARB_multitexture"))
            fatal_error("multitexture not supported");
        report_extensions();

        set_base_gl_state();
        setup_projection();
        shader_context_create();
    } else {
        // The size the window would have: the aim point is found through it.
        const display_size size = display_size_of(&options);
        screen_width = size.width;
        screen_height = size.height;
    }
    rand_seed(RANDOM_SEED);

    load_modules(windowed, title_first);
    // The driver's runs keep their games to themselves.
    replay_set_saving(!options_forced);
    if (!options_forced)
        replay_store_prune();

    state_switches_wire();
    enter_main_menu();
    running = 1;
    // The game's first pass ticks at once, without waiting a tick for its first frame.
    main_loop_start(!windowed ? 0 : platform_sdl_ticks() - (title_first ? TICK_MS : 0));
}

void main_finish_loading() {
    load_after_title(UINT32_MAX);
}

int main_shutdown() {
    // A game closed while its title still fades in refuses a broken file all the same.
    main_finish_loading();
    // A game closed while it is played is kept as a replay all the same.
    replay_record_end(REPLAY_END_QUIT);
    audio_shutdown();
    if (windowed) {
        background_release();
        water_release();
        water_sheet_pixels_release();
        bubbles_release();
        foes_free();
        shader_programs_destroy();
        shader_context_destroy();
        render_scale_release();
        texture_table_free();
        fonts_release_lists();
        platform_sdl_quit();
    }
    state_switches_install(nullptr);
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
    // Replays whose games left the table go only once the table is saved.
    if (status == 0)
        replay_store_prune();
    return status;
}

namespace {

double steady_ms() {
    return std::chrono::duration<double, std::milli>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

} // namespace

const main_loop_io sdl_loop_io = {platform_sdl_poll_event, platform_sdl_ticks,
                                  platform_sdl_delay,     sdl_read_pad_axes,
                                  gl_clear_buffers,       platform_sdl_swap_buffers,
                                  1,                      1,
                                  steady_ms};

namespace {

// The window's size when Auto last started afresh.
int measured_width = 0, measured_height = 0;

// Auto learns the frame's cost: only on the real clock, only once every
// module is loaded (loading takes part of the early passes), and afresh for
// a window of another size.
void measure_frame(const main_loop_io *io, float scale, double work_start) {
    if (!io->precise_ms || options.render_scale != RENDER_SCALE_AUTO ||
        next_after_title < NUM_MODULES)
        return;
    if (screen_width != measured_width || screen_height != measured_height) {
        measured_width = screen_width;
        measured_height = screen_height;
        render_scale_auto_reset(FRAME_PACER_PERIOD_MS);
        return;
    }
    const double now = io->precise_ms();
    render_scale_auto_frame(scale, now - work_start, now);
}

// The ticks of a pass that comes when at least one is due: all of them up
// to five; beyond that five, and the rest in the passes after it, so a slow
// frame now and then (a busy machine) costs no game time; beyond a backlog
// of ten, a stall (the machine swapping, the window dragged), the time
// beyond five is dropped and the game slows down rather than spiralling.
tick_plan due_ticks(uint32_t now, uint32_t *last, uint32_t n) {
    if (n <= static_cast<uint32_t>(MAX_TICKS_PER_PASS)) {
        *last += TICK_MS * n;
        return {static_cast<int>(n), 0};
    }
    if (n <= static_cast<uint32_t>(MAX_TICKS_BEHIND))
        *last += TICK_MS * MAX_TICKS_PER_PASS;
    else
        *last = now;
    return {MAX_TICKS_PER_PASS, 0};
}

} // namespace

tick_plan main_schedule_ticks(uint32_t now, uint32_t *last) {
    const uint32_t elapsed = now - *last;
    const uint32_t n = elapsed / TICK_MS;
    if (n < 1) {
        *last += TICK_MS;
        return {1, TICK_MS - elapsed};
    }
    return due_ticks(now, last, n);
}

tick_plan main_schedule_frame(uint32_t now, uint32_t *last) {
    const uint32_t n = (now - *last) / TICK_MS;
    if (n < 1)
        return {0, 0};
    return due_ticks(now, last, n);
}

float main_tick_fraction(uint32_t now, uint32_t last) {
    const float f = static_cast<float>(now - last) / static_cast<float>(TICK_MS);
    return f < 1.f ? f : 1.f;
}

bool main_smooth_motion() {
    return options.smooth_motion && !(options.general && options.general->dump_yuv);
}

float main_render_scale(const main_loop_io *io) {
    for (int k = 0; k < NUM_RENDER_SCALE_PERCENTS; k++)
        if (options.render_scale == RENDER_SCALE_PERCENTS[k])
            return static_cast<float>(RENDER_SCALE_PERCENTS[k]) / 100.f;
    return io && io->precise_ms ? render_scale_auto_scale() : 1.f;
}

void main_loop_start(uint32_t now) { last_tick_time = now; }

uint32_t main_last_tick_time() { return last_tick_time; }

uint64_t main_ticks_run() { return ticks_run; }

void main_pass(const main_loop_io *io) {
    input_begin_pass();
    input_event event;
    while (io->poll_event(&event))
        if (input_collect_event(&event))
            running = 0;

    // Without a pad (none, or one just pulled out) no direction is held.
    int16_t axes[NUM_PAD_AXES];
    input_read_pad(axes, io->read_pad_axes(axes));
    input_repeat_pass(io->get_ticks(), &options);

    if (next_after_title < NUM_MODULES && input_can_act())
        main_finish_loading();
    dispatch_input();
    input_map_controls(&options);

    const bool smooth = main_smooth_motion();
    if (!smooth)
        motion_forget();
    const uint32_t now = io->get_ticks();
    const tick_plan plan = smooth ? main_schedule_frame(now, &last_tick_time)
                                  : main_schedule_ticks(now, &last_tick_time);
    if (plan.sleep_ms)
        io->delay(plan.sleep_ms);
    const double work_start = io->precise_ms ? io->precise_ms() : 0.0;
    for (int i = 0; i < plan.ticks; i++) {
        music_update();
        if (smooth)
            motion_before_tick();
        current_state->tick(current_state);
        ticks_run++;
    }
    frame_part_done(FRAME_PART_TICKS);

    if (!io->draw)
        return;
    io->clear_buffers();
    const float scale = main_render_scale(io);
    render_scale_frame_begin(scale);
    if (smooth)
        motion_begin_frame(main_tick_fraction(now, last_tick_time), plan.ticks > 0);
    current_state->draw(current_state);
    if (smooth)
        motion_end_frame();
    render_scale_frame_end();
    // The frame is read before the swap, while the back buffer still holds it.
    const bool dump_frame = options.general && options.general->dump_yuv;
    if (dump_frame)
        yuv_capture_frame();
    const uint32_t swap_start = io->get_ticks();
    io->swap_buffers();
    frame_part_done(FRAME_PART_SWAP);
    measure_frame(io, render_scale_current(), work_start);
    if (dump_frame)
        yuv_dump_frame();
    if (smooth && io->pace) {
        const uint32_t after = io->get_ticks();
        if (const uint32_t rest = frame_pacer_after_swap(now, after, after - swap_start))
            io->delay(rest);
    }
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
    case COMMAND_LINE_NO_FILE:
        command_line_print_no_file(stderr, unknown);
        return 2;
    case COMMAND_LINE_RUN:
        break;
    }
    if (switches.verify_replay_file)
        return replay_command_verify(&switches);
    const std::string replay_path = switches.replay_file ? replay_command_check(&switches) : "";
    if (switches.replay_file && replay_path.empty())
        return 1;
    main_startup(&switches, nullptr, STARTUP_TITLE_FIRST);
    if (switches.replay_file && !replay_command_watch(&switches, replay_path)) {
        main_shutdown();
        return 1;
    }
    while (running) {
        main_pass(&sdl_loop_io);
        // What waited for the title, a little in each pass while it fades in.
        load_after_title(LOAD_BUDGET_PER_PASS_MS);
    }
    return main_shutdown();
}
