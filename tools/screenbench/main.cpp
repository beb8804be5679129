// screenbench GAME ROOT [SECONDS] [ROUNDS] [-- COMMAND [ARGS...]]: frames a
// second of the real game as a newcomer starts it (no options file: full
// screen at the desktop's size, the Auto render scale, smooth motion), in its
// attract mode and in play (Return on Play, the ship left alone, god mode
// set in the scratch copy's settings.txt so it lives), in play in an
// 800 x 600 window with the scene at full size, and of another
// program beside it (COMMAND, brought into play with Return after eight
// seconds, as chromium-bsu's menu opens on a new game). Every frame the
// program hands the X server is seen by a small library preloaded into it
// (libscreenbench_frames.so beside this tool); each case is measured for
// SECONDS (default 20) after it has settled, the cases take turns, ROUNDS
// times (default 3). Prints, for every case and round, the frames a second
// and the time from one frame to the next (median and 99th percentile in
// milliseconds), and the load average before and after. Run it on an X
// screen of the size to measure with a window manager (openbox) on it, so
// a full-screen window takes the whole screen; needs xdotool.
#include "common/bench.h"

#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <poll.h>
#include <string>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace fs = std::filesystem;

namespace {

constexpr int DEFAULT_SECONDS = 20;
constexpr int DEFAULT_ROUNDS = 3;
constexpr int ATTRACT_WAIT_SECONDS = 16; // ten idle seconds in the menu, then the demo
constexpr int PLAY_MENU_SECONDS = 4;     // before Return on Play
constexpr int PLAY_WAIT_SECONDS = 5;     // the wave's start
constexpr int OTHER_MENU_SECONDS = 8;
constexpr int OTHER_WAIT_SECONDS = 4;
constexpr int EXIT_TIMEOUT_MS = 10000;

// The classic window the full screen is compared with, its scene at full size.
const std::vector<std::string> WINDOW_AT_FULL_SCALE = {
    "fullscreen-enabled 0", "window-width 800", "window-height 600", "render-scale 100"};

std::string frame_library;

struct running {
    pid_t pid = -1;
    int frames = -1; // read end of the frame pipe
    std::vector<double> times;
};

// Starts args from folder with the frame counter preloaded.
running start(const std::vector<std::string> &args, const fs::path &folder) {
    running r;
    int ends[2];
    if (pipe(ends) != 0)
        return r;
    r.pid = fork();
    if (r.pid == 0) {
        close(ends[0]);
        setenv("SCREENBENCH_FRAME_FD", std::to_string(ends[1]).c_str(), 1);
        setenv("LD_PRELOAD", frame_library.c_str(), 1);
        if (chdir(folder.c_str()) != 0)
            _exit(127);
        const int out = open("stdout", O_WRONLY | O_CREAT | O_TRUNC, 0644);
        const int err = open("stderr", O_WRONLY | O_CREAT | O_TRUNC, 0644);
        dup2(out, STDOUT_FILENO);
        dup2(err, STDERR_FILENO);
        std::vector<char *> argv;
        for (const std::string &a : args)
            argv.push_back(const_cast<char *>(a.c_str()));
        argv.push_back(nullptr);
        execvp(argv[0], argv.data());
        _exit(127);
    }
    close(ends[1]);
    r.frames = ends[0];
    fcntl(r.frames, F_SETFL, O_NONBLOCK);
    return r;
}

// Reads the frames told so far; keeps them when keep is set.
void drain(running *r, bool keep) {
    double t[256];
    for (;;) {
        const ssize_t got = read(r->frames, t, sizeof t);
        if (got <= 0)
            return;
        if (keep)
            r->times.insert(r->times.end(), t, t + got / static_cast<ssize_t>(sizeof(double)));
    }
}

void wait_reading(running *r, double seconds, bool keep) {
    const auto until = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    while (std::chrono::steady_clock::now() < until) {
        pollfd reader = {r->frames, POLLIN, 0};
        poll(&reader, 1, 50);
        drain(r, keep);
    }
}

// Return pressed in the focused window, as a player holds a key.
void press_return() {
    std::system("xdotool keydown Return; sleep 0.08; xdotool keyup Return");
}

void stop(running *r) {
    kill(r->pid, SIGTERM);
    const auto asked = std::chrono::steady_clock::now();
    int status = 0;
    while (waitpid(r->pid, &status, WNOHANG) != r->pid) {
        drain(r, false);
        if (std::chrono::steady_clock::now() - asked > std::chrono::milliseconds(EXIT_TIMEOUT_MS)) {
            kill(r->pid, SIGKILL);
            waitpid(r->pid, &status, 0);
            break;
        }
        usleep(20000);
    }
    close(r->frames);
}

struct figures {
    double frames_per_second, median_ms, p99_ms;
};

figures figures_of(const std::vector<double> &times, double seconds) {
    if (times.size() < 2)
        return {static_cast<double>(times.size()) / seconds, 0.0, 0.0};
    std::vector<double> gaps;
    for (size_t i = 1; i < times.size(); i++)
        gaps.push_back(times[i] - times[i - 1]);
    return {static_cast<double>(times.size()) / seconds, bench_percentile(gaps, 0.5),
            bench_percentile(gaps, 0.99)};
}

struct measured_case {
    std::string name;
    std::vector<std::string> args;
    fs::path folder;
    double menu_seconds, wait_seconds; // before Return (none when 0), then before measuring
    std::vector<std::string> options;  // lines of the case's options.txt (none: no file)
    std::vector<figures> rounds;
};

// One run of a case: started afresh, brought where it is measured, measured.
bool run_case(measured_case *c, double seconds) {
    fs::remove(c->folder / "data" / "options.txt");
    if (!c->options.empty()) {
        std::ofstream file(c->folder / "data" / "options.txt");
        for (const std::string &line : c->options)
            file << line << '\n';
    }
    running r = start(c->args, c->folder);
    if (r.pid < 0)
        return false;
    if (c->menu_seconds > 0) {
        wait_reading(&r, c->menu_seconds, false);
        press_return();
    }
    wait_reading(&r, c->wait_seconds, false);
    wait_reading(&r, seconds, true);
    const bool alive = waitpid(r.pid, nullptr, WNOHANG) == 0;
    stop(&r);
    if (!alive || r.times.empty()) {
        std::fprintf(stderr, "screenbench: %s stopped or drew nothing; it said:\n", c->name.c_str());
        std::ifstream log(c->folder / "stderr");
        std::fprintf(stderr, "%s", std::string(std::istreambuf_iterator<char>(log), {}).c_str());
        return false;
    }
    c->rounds.push_back(figures_of(r.times, seconds));
    return true;
}

// A copy of ROOT's data for a case, without the player's files; with god
// mode where the ship must live.
fs::path scratch_copy(const fs::path &scratch, const char *name, const char *root, bool god) {
    const fs::path folder = scratch / name;
    fs::create_directories(folder);
    fs::copy(fs::path(root) / "data", folder / "data", fs::copy_options::recursive);
    fs::remove(folder / "data" / "highscores.txt");
    if (god) {
        std::ifstream in(folder / "data" / "settings.txt");
        std::string text((std::istreambuf_iterator<char>(in)), {});
        const std::string off = "god-mode off";
        const size_t at = text.find(off);
        if (at != std::string::npos)
            text.replace(at, off.size(), "god-mode on");
        std::ofstream(folder / "data" / "settings.txt") << text;
    }
    return folder;
}

} // namespace

int main(int argc, char **argv) {
    std::vector<std::string> other;
    int positional = argc;
    for (int i = 1; i < argc; i++)
        if (std::string(argv[i]) == "--") {
            positional = i;
            for (int k = i + 1; k < argc; k++)
                other.push_back(argv[k]);
            break;
        }
    if (positional < 3 || positional > 5) {
        std::fprintf(stderr, "usage: screenbench GAME ROOT [SECONDS] [ROUNDS] [-- COMMAND [ARGS...]]\n");
        return 2;
    }
    const double seconds = positional > 3 ? std::atof(argv[3]) : DEFAULT_SECONDS;
    const int rounds = positional > 4 ? std::atoi(argv[4]) : DEFAULT_ROUNDS;
    if (seconds <= 0 || rounds < 1) {
        std::fprintf(stderr, "screenbench: SECONDS and ROUNDS must be positive\n");
        return 2;
    }
    frame_library =
        (fs::canonical("/proc/self/exe").parent_path() / "libscreenbench_frames.so").string();
    if (!fs::exists(frame_library)) {
        std::fprintf(stderr, "screenbench: %s is missing\n", frame_library.c_str());
        return 1;
    }
    char scratch_template[] = "/tmp/screenbench-XXXXXX";
    if (!mkdtemp(scratch_template)) {
        std::perror("screenbench: mkdtemp");
        return 1;
    }
    const fs::path scratch = scratch_template;
    const std::string game = fs::absolute(argv[1]).string();
    setenv("ALSOFT_DRIVERS", "null", 0);

    std::vector<measured_case> cases = {
        {"game, attract mode", {game}, scratch_copy(scratch, "attract", argv[2], false), 0,
         ATTRACT_WAIT_SECONDS, {}, {}},
        {"game, in play", {game}, scratch_copy(scratch, "play", argv[2], true), PLAY_MENU_SECONDS,
         PLAY_WAIT_SECONDS, {}, {}},
        {"game, in play, 800 x 600 window at 100 %", {game},
         scratch_copy(scratch, "window", argv[2], true), PLAY_MENU_SECONDS, PLAY_WAIT_SECONDS,
         WINDOW_AT_FULL_SCALE, {}},
    };
    if (!other.empty())
        cases.push_back({other[0] + ", in play", other, scratch / "attract", OTHER_MENU_SECONDS,
                         OTHER_WAIT_SECONDS, {}, {}});

    std::printf("%g s a case, %d rounds, the cases in turn\n", seconds, rounds);
    bench_print_load("before");
    bool ok = true;
    for (int r = 0; r < rounds && ok; r++)
        for (size_t k = 0; k < cases.size() && ok; k++)
            ok = run_case(&cases[(k + static_cast<size_t>(r)) % cases.size()], seconds);
    bench_print_load("after");
    fs::remove_all(scratch);
    if (!ok)
        return 1;
    std::printf("\n| program | round | frames/s | frame to frame, median ms | p99 ms |\n"
                "|---|---|---|---|---|\n");
    for (const measured_case &c : cases)
        for (size_t r = 0; r < c.rounds.size(); r++)
            std::printf("| %s | %zu | %.1f | %.1f | %.1f |\n", c.name.c_str(), r + 1,
                        c.rounds[r].frames_per_second, c.rounds[r].median_ms, c.rounds[r].p99_ms);
    return 0;
}
