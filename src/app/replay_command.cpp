// --verify-replay and --replay.
#include "app/replay_command.h"

#include "app/command_line.h"
#include "app/main.h"
#include "core/game_state.h"
#include "core/options.h"
#include "core/replay_file.h"
#include "simulation/game/replay.h"
#include "ui/replays.h"

#include <cstdio>
#include <cstdlib>
#include <unistd.h>

namespace {

// A path as given on the command line, made absolute: the game moves into its
// data folder before it reads any file.
std::string from_start_folder(const char *path) {
    // An absolute path passes through unchanged; started in /tmp, "a.rep" becomes "/tmp/a.rep".
    if (path[0] == '/')
        return path;
    char cwd[4096];
    // When getcwd fails, as it does if the folder's path does not fit the buffer, the path stays
    // relative and is looked up from whatever folder is current when it is read.
    return getcwd(cwd, sizeof cwd) ? std::string(cwd) + "/" + path : std::string(path);
}

void say_why(const char *file, const std::string &problem) {
    std::fprintf(stderr, "kelvaris: %s: %s\n", file, problem.c_str());
}

} // namespace

int replay_command_verify(const command_line_switches *switches) {
    const char *file = switches->verify_replay_file;
    // Resolved before main_startup, while the current folder is still the one the player typed the
    // path in; messages keep the path as typed.
    const std::string path = from_start_folder(file);
    // OpenAL Soft reads this variable itself, so it must be set before start-up opens a device.
    // The 1 replaces a value already in the environment.
    setenv("ALSOFT_DRIVERS", "null", 1);
    options_record quiet{};
    options_set_defaults(&quiet);
    quiet.fullscreen_enabled = 0;
    main_startup(switches, &quiet, STARTUP_HEADLESS);
    // The verdict is held by value, so the game can shut down before the result is printed.
    const replay_verdict v = replay_verify_file(path.c_str());
    main_shutdown();
    // Tested first: a replay that could not be played has no comparison to report.
    if (!v.problem.empty()) {
        say_why(file, v.problem);
        return 1;
    }
    if (v.differs) {
        std::fprintf(stderr, "kelvaris: %s: differs from the recorded game at tick %u\n", file,
                     v.tick);
        return 1;
    }
    std::printf("%s: the recorded game, tick for tick: %u ticks, final score %d\n", file, v.ticks,
                v.score);
    return 0;
}

std::string replay_command_check(const command_line_switches *switches) {
    const std::string path = from_start_folder(switches->replay_file);
    // Only the problem matters here; the decoded recording is dropped, and replay_command_watch
    // loads the file again by its path.
    replay_recording unread;
    const std::string problem = replay_read_file(path.c_str(), &unread);
    if (problem.empty())
        return path;
    say_why(switches->replay_file, problem);
    return "";
}

bool replay_command_watch(const command_line_switches *switches, const std::string &path) {
    main_finish_loading();
    const std::string problem = replay_watch_load(path.c_str());
    if (!problem.empty()) {
        say_why(switches->replay_file, problem);
        return false;
    }
    replay_watch_set_exit_at_end(1);
    watch_replay();
    return true;
}
