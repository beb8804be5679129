// The program's heartbeat: start-up, the fixed-tick main loop and shutdown.
#pragma once

#include <cstdint>

struct command_line_switches;
struct input_event;
struct options_record;

constexpr uint32_t TICK_MS = 33;
constexpr int MAX_TICKS_PER_PASS = 5;
// Ticks due that a pass may leave to the next passes; a longer stall is dropped.
constexpr int MAX_TICKS_BEHIND = 10;

// How many ticks a pass runs and how long it sleeps first.
struct tick_plan {
    int ticks;
    uint32_t sleep_ms;
};

// Tick scheduling for a pass at time now: advances *last_tick_time. A pass
// runs at most MAX_TICKS_PER_PASS ticks; up to MAX_TICKS_BEHIND due, the
// rest stay due for the passes after it, beyond that they are dropped.
tick_plan main_schedule_ticks(uint32_t now, uint32_t *last_tick_time);
// The same with smooth motion: a pass that comes before its tick is due runs
// none and sleeps not at all (it draws between the last two ticks); the
// ticks themselves fall as above.
tick_plan main_schedule_frame(uint32_t now, uint32_t *last_tick_time);
// How far the time now has come from the last tick towards the next, 0 to 1.
float main_tick_fraction(uint32_t now, uint32_t last_tick_time);

// What one pass needs from the platform; the game uses SDL, tests a script.
struct main_loop_io {
    int (*poll_event)(input_event *event); // 1 while events are pending
    uint32_t (*get_ticks)();
    void (*delay)(uint32_t ms);
    int (*read_pad_axes)(int16_t *axes); // number of axes read, 0 without a joystick
    void (*clear_buffers)();
    void (*swap_buffers)();
    int draw; // 0: a pass runs its ticks but draws nothing (headless runs of the driver)
    int pace; // 1: frames between ticks keep to the display's rate (the real loop)
    // A fine clock in milliseconds that measures the frames for the Auto
    // render scale; null where frames are not measured (Auto then holds 100 %).
    double (*precise_ms)();
};

// The platform the game itself runs on.
extern const main_loop_io sdl_loop_io;

// Starts counting ticks from now.
void main_loop_start(uint32_t now);
uint32_t main_last_tick_time();
// How many ticks the loop has run since start-up (what the benchmarks count).
uint64_t main_ticks_run();
// Whether passes draw between ticks: the options' smooth motion, but never
// while every frame goes to the YUV dump (one frame per tick, as always).
bool main_smooth_motion();
// The scale the next frame's 3-D scene is drawn at: the options' render
// scale, or Auto's choice where the loop (io, which may be null) measures its
// frames, 100 % where it does not.
float main_render_scale(const main_loop_io *io);
// One pass of the main loop: input, dispatch, control bits, ticks, draw.
void main_pass(const main_loop_io *io);

// How the game starts: in a window; headless, every module's data loaded
// but no window, no OpenGL and no SDL, for runs that only tick the world; or
// as the game itself does, in a window with only what the title needs loaded
// before its first frame (the rest follows through main_finish_loading or
// the passes of main_run).
enum startup_mode : int { STARTUP_WINDOW, STARTUP_HEADLESS, STARTUP_TITLE_FIRST };

// Start-up, from changing into the data folder to entering the main menu,
// with the switches of the command line (none when null). With
// forced_options (the driver's runs) the options file is not read, and
// neither it nor the high-score file is written at shutdown.
void main_startup(const command_line_switches *switches, const options_record *forced_options,
                  startup_mode mode);
// Loads every module still waiting for the title.
void main_finish_loading();
// Releases everything; writes the options and high-score files unless the
// options were forced at start-up. Each file is saved on its own: one that
// cannot be written is reported on standard error (the file and the system's
// error) and the other is still saved. Returns the exit status: 0, or 1 when
// a file could not be saved.
int main_shutdown();

// The whole program: the command line, start-up, the loop until quit,
// shutdown. Returns the exit status: 0, 1 when a file could not be saved at
// exit, or 2 for an unknown argument.
int main_run(int argc, char **argv);
