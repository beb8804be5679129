// startbench GAME ROOT [RUNS] [-- COMMAND [ARGS...]]: how long the game
// takes from launch to its first frame. Runs the executable GAME with
// "-dump-yuv" from scratch copies of ROOT/data, in turn windowed at 800 x
// 600 and, without an options file as a newcomer starts it, full screen at
// the desktop's size (the X screen's: run it on a 1920 x 1080 screen for the
// wide figure), RUNS times
// (default 15, after one that is not counted, so every counted run
// finds the files in the page cache), times each from the fork to the first
// byte of the frame dump on its standard output and to the first picture it
// hands the X server, then ends it the way a window manager would (SIGTERM).
// With a COMMAND, every run of the game is followed by one of COMMAND (from
// the same folder), timed to its first picture alike, so another program can
// be compared in one interleaved run. The first picture is seen by a small
// library preloaded into the program (libstartbench_picture.so beside this
// tool). Prints the median and 99th percentile in seconds and the load
// average before and after. Needs an X display; each program's standard
// error goes to a file, shown if a run fails.
#include "common/bench.h"

#include <algorithm>
#include <cerrno>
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
#include <unistd.h>
#include <vector>

namespace fs = std::filesystem;
using clock_type = std::chrono::steady_clock;

namespace {

constexpr int DEFAULT_RUNS = 15;
constexpr int FIRST_BYTE_TIMEOUT_MS = 20000;
constexpr int EXIT_TIMEOUT_MS = 10000;

std::string picture_library;

struct timing {
    double frame_dump = -1; // seconds to the first byte on standard output, when asked for
    double picture = -1;    // seconds to the first picture handed to the X server
};

double seconds_since(clock_type::time_point start) {
    return std::chrono::duration<double>(clock_type::now() - start).count();
}

// Reads whatever arrives on the two pipes until both have given a byte (or
// the one that counts has) or time runs out.
void wait_for_bytes(int dump, int picture, clock_type::time_point start, timing *t) {
    const auto deadline = start + std::chrono::milliseconds(FIRST_BYTE_TIMEOUT_MS);
    while ((dump >= 0 && t->frame_dump < 0) || t->picture < 0) {
        pollfd readers[2] = {{picture, POLLIN, 0}, {dump, POLLIN, 0}};
        const int left = static_cast<int>(
            std::chrono::duration_cast<std::chrono::milliseconds>(deadline - clock_type::now())
                .count());
        if (left <= 0 || poll(readers, dump >= 0 ? 2 : 1, left) <= 0)
            return;
        char byte;
        if ((readers[0].revents & POLLIN) && t->picture < 0 && read(picture, &byte, 1) == 1)
            t->picture = seconds_since(start);
        if (dump >= 0 && (readers[1].revents & POLLIN) && t->frame_dump < 0 &&
            read(dump, &byte, 1) == 1)
            t->frame_dump = seconds_since(start);
        if ((readers[0].revents | readers[1].revents) & (POLLHUP | POLLERR))
            if (t->picture < 0 && !(readers[0].revents & POLLIN))
                return;
    }
}

// One run of args from folder; with dump_frames the game's frame dump is timed too.
timing run_once(const std::vector<std::string> &args, const fs::path &folder, bool dump_frames) {
    timing t;
    int dump_pipe[2] = {-1, -1}, picture_pipe[2];
    if ((dump_frames && pipe(dump_pipe) != 0) || pipe(picture_pipe) != 0) {
        std::perror("startbench: pipe");
        return t;
    }
    const auto start = clock_type::now();
    const pid_t child = fork();
    if (child < 0) {
        std::perror("startbench: fork");
        return t;
    }
    if (child == 0) {
        if (dump_frames) {
            dup2(dump_pipe[1], STDOUT_FILENO);
            close(dump_pipe[0]);
            close(dump_pipe[1]);
        } else {
            const int null = open("/dev/null", O_WRONLY);
            dup2(null, STDOUT_FILENO);
        }
        close(picture_pipe[0]);
        setenv("STARTBENCH_PICTURE_FD", std::to_string(picture_pipe[1]).c_str(), 1);
        setenv("LD_PRELOAD", picture_library.c_str(), 1);
        if (chdir(folder.c_str()) != 0)
            _exit(127);
        // The extension report and any fatal message, kept for a failed run.
        const int log = open("stderr", O_WRONLY | O_CREAT | O_TRUNC, 0644);
        if (log >= 0)
            dup2(log, STDERR_FILENO);
        std::vector<char *> argv;
        for (const std::string &a : args)
            argv.push_back(const_cast<char *>(a.c_str()));
        argv.push_back(nullptr);
        execvp(argv[0], argv.data());
        _exit(127);
    }
    if (dump_frames)
        close(dump_pipe[1]);
    close(picture_pipe[1]);
    wait_for_bytes(dump_frames ? dump_pipe[0] : -1, picture_pipe[0], start, &t);
    // Ask it to quit, and keep reading so that a frame half written does not
    // hold it up; a program that does not go is killed.
    kill(child, SIGTERM);
    const auto asked = clock_type::now();
    int status = 0;
    for (;;) {
        if (dump_frames) {
            char drain[65536];
            pollfd reader = {dump_pipe[0], POLLIN, 0};
            if (poll(&reader, 1, 100) == 1 && read(dump_pipe[0], drain, sizeof drain) <= 0)
                break;
        } else {
            if (waitpid(child, &status, WNOHANG) == child)
                break;
            usleep(20000);
        }
        if (clock_type::now() - asked > std::chrono::milliseconds(EXIT_TIMEOUT_MS)) {
            kill(child, SIGKILL);
            break;
        }
    }
    if (dump_frames)
        close(dump_pipe[0]);
    close(picture_pipe[0]);
    waitpid(child, &status, 0);
    if (t.picture < 0 || (dump_frames && t.frame_dump < 0)) {
        std::fprintf(stderr, "startbench: no frame from %s (status %d); it said:\n",
                     args[0].c_str(), status);
        std::ifstream log(folder / "stderr");
        std::fprintf(stderr, "%s", std::string(std::istreambuf_iterator<char>(log), {}).c_str());
        t.picture = t.frame_dump = -1;
    }
    return t;
}

void print_times(const char *what, std::vector<double> times) {
    std::sort(times.begin(), times.end());
    std::printf("%s, %zu runs: median %.3f s, 99th percentile %.3f s, fastest %.3f s\n", what,
                times.size(), bench_percentile(times, 0.5), bench_percentile(times, 0.99),
                times.front());
}

} // namespace

int main(int argc, char **argv) {
    const bench_side_by_side args =
        bench_read_side_by_side(argc, argv, "startbench", "RUNS", DEFAULT_RUNS);
    const std::string &game = args.game;
    const int runs = args.count;
    const std::vector<std::string> &other = args.other;
    picture_library =
        (fs::canonical("/proc/self/exe").parent_path() / "libstartbench_picture.so").string();
    if (!fs::exists(picture_library)) {
        std::fprintf(stderr, "startbench: %s is missing\n", picture_library.c_str());
        return 1;
    }
    char scratch_template[] = "/tmp/startbench-XXXXXX";
    if (!mkdtemp(scratch_template)) {
        std::perror("startbench: mkdtemp");
        return 1;
    }
    const fs::path scratch = scratch_template;
    // The game in an 800 x 600 window, and as a newcomer gets it: no options
    // file, full screen at the desktop's size.
    const fs::path windowed = scratch / "window", full_screen = scratch / "full-screen";
    for (const fs::path &folder : {windowed, full_screen}) {
        fs::create_directories(folder);
        fs::copy(fs::path(argv[2]) / "data", folder / "data", fs::copy_options::recursive);
        fs::remove(folder / "data" / "highscores.txt");
        fs::remove(folder / "data" / "options.txt");
    }
    {
        std::ofstream options(windowed / "data" / "options.txt");
        options << "control-type 1\nfullscreen-enabled 0\nresolution 1\nwater-detail 2\n";
        const int keys[8] = {119, 115, 97, 100, 273, 274, 276, 275};
        const int sticks[8] = {3, 2, 1, 0, 9, 8, 7, 6};
        for (int i = 0; i < 8; i++)
            options << "pad-keysyms-" << i << ' ' << keys[i] << "\npad-sticks-" << i << ' '
                    << sticks[i] << '\n';
    }
    setenv("ALSOFT_DRIVERS", "null", 0);

    int status = 0;
    std::vector<double> dumps, pictures, full_dumps, full_pictures, others;
    bench_print_load("before");
    for (int i = 0; i <= runs && status == 0; i++) {
        const timing t = run_once({game, "-dump-yuv"}, windowed, true);
        const timing f = run_once({game, "-dump-yuv"}, full_screen, true);
        const timing o = other.empty() ? timing{0, 0} : run_once(other, windowed, false);
        if (t.picture < 0 || f.picture < 0 || o.picture < 0)
            status = 1;
        if (i == 0) // the first runs fill the page cache
            continue;
        dumps.push_back(t.frame_dump);
        pictures.push_back(t.picture);
        full_dumps.push_back(f.frame_dump);
        full_pictures.push_back(f.picture);
        others.push_back(o.picture);
    }
    bench_print_load("after");
    fs::remove_all(scratch);
    if (status != 0)
        return status;
    print_times("800 x 600 window: launch to first frame byte", dumps);
    print_times("800 x 600 window: launch to first picture", pictures);
    print_times("full screen at the desktop's size: launch to first frame byte", full_dumps);
    print_times("full screen at the desktop's size: launch to first picture", full_pictures);
    if (!other.empty())
        print_times((other[0] + ": launch to first picture").c_str(), others);
    return 0;
}
