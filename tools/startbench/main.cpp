// startbench GAME ROOT [RUNS]: how long the game takes from launch to its
// first frame. Runs the executable GAME with "-dump-yuv" from a scratch copy
// of ROOT/data (windowed, 800 x 600) RUNS times (default 15, after one run
// that is not counted, so every counted run finds the files in the page
// cache), times each from the fork to the first byte of the frame dump on
// its standard output, then ends it the way a window manager would
// (SIGTERM) and prints the median and 99th percentile in seconds. Needs an
// X display; the game's standard error goes to a file, shown if a run fails.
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

// One run: seconds to the first byte, or a negative number on failure.
double run_once(const std::string &game, const fs::path &root) {
    int pipe_ends[2];
    if (pipe(pipe_ends) != 0) {
        std::perror("startbench: pipe");
        return -1;
    }
    const auto start = clock_type::now();
    const pid_t child = fork();
    if (child < 0) {
        std::perror("startbench: fork");
        return -1;
    }
    if (child == 0) {
        dup2(pipe_ends[1], STDOUT_FILENO);
        close(pipe_ends[0]);
        close(pipe_ends[1]);
        if (chdir(root.c_str()) != 0)
            _exit(127);
        // The extension report and any fatal message, kept for a failed run.
        const int log = open("stderr", O_WRONLY | O_CREAT | O_TRUNC, 0644);
        if (log >= 0)
            dup2(log, STDERR_FILENO);
        execl(game.c_str(), game.c_str(), "-dump-yuv", static_cast<char *>(nullptr));
        _exit(127);
    }
    close(pipe_ends[1]);
    pollfd reader = {pipe_ends[0], POLLIN, 0};
    double seconds = -1;
    if (poll(&reader, 1, FIRST_BYTE_TIMEOUT_MS) == 1 && (reader.revents & POLLIN)) {
        char byte;
        if (read(pipe_ends[0], &byte, 1) == 1)
            seconds = std::chrono::duration<double>(clock_type::now() - start).count();
    }
    // Ask it to quit, and keep reading so that a frame half written does not
    // hold it up; a game that does not go is killed.
    kill(child, SIGTERM);
    char drain[65536];
    const auto asked = clock_type::now();
    for (;;) {
        reader.revents = 0;
        if (poll(&reader, 1, 100) == 1 && read(pipe_ends[0], drain, sizeof drain) <= 0)
            break;
        if (clock_type::now() - asked > std::chrono::milliseconds(EXIT_TIMEOUT_MS)) {
            kill(child, SIGKILL);
            break;
        }
    }
    close(pipe_ends[0]);
    int status = 0;
    waitpid(child, &status, 0);
    if (seconds < 0) {
        std::fprintf(stderr, "startbench: no frame from %s (status %d); it said:\n", game.c_str(),
                     status);
        std::ifstream log(root / "stderr");
        std::fprintf(stderr, "%s", std::string(std::istreambuf_iterator<char>(log), {}).c_str());
    }
    return seconds;
}

} // namespace

int main(int argc, char **argv) {
    if (argc < 3 || argc > 4) {
        std::fprintf(stderr, "usage: startbench GAME ROOT [RUNS]\n");
        return 2;
    }
    const std::string game = fs::absolute(argv[1]).string();
    const int runs = argc > 3 ? std::atoi(argv[3]) : DEFAULT_RUNS;
    if (runs < 1) {
        std::fprintf(stderr, "startbench: RUNS must be at least 1\n");
        return 2;
    }
    char scratch_template[] = "/tmp/startbench-XXXXXX";
    if (!mkdtemp(scratch_template)) {
        std::perror("startbench: mkdtemp");
        return 1;
    }
    const fs::path scratch = scratch_template;
    fs::copy(fs::path(argv[2]) / "data", scratch / "data", fs::copy_options::recursive);
    fs::remove(scratch / "data" / "highscores.txt");
    {
        std::ofstream options(scratch / "data" / "options.txt");
        options << "control-type 1\nfullscreen-enabled 0\nresolution 1\nwater-detail 2\n";
        const int keys[8] = {119, 115, 97, 100, 273, 274, 276, 275};
        const int sticks[8] = {3, 2, 1, 0, 9, 8, 7, 6};
        for (int i = 0; i < 8; i++)
            options << "pad-keysyms-" << i << ' ' << keys[i] << "\npad-sticks-" << i << ' '
                    << sticks[i] << '\n';
    }
    setenv("ALSOFT_DRIVERS", "null", 0);

    int status = 0;
    std::vector<double> times;
    for (int i = 0; i <= runs; i++) {
        const double seconds = run_once(game, scratch);
        if (seconds < 0) {
            status = 1;
            break;
        }
        if (i > 0) // the first run fills the page cache
            times.push_back(seconds);
    }
    fs::remove_all(scratch);
    if (status != 0)
        return status;
    std::sort(times.begin(), times.end());
    std::printf("launch to first frame byte, %d runs: median %.3f s, 99th percentile %.3f s, "
                "fastest %.3f s\n",
                runs, bench_percentile(times, 0.5), bench_percentile(times, 0.99), times.front());
    return 0;
}
