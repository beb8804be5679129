// membench GAME ROOT [SECONDS] [-- COMMAND [ARGS...]]: the game's resident
// memory while it plays its attract mode. Starts the executable GAME from a
// scratch copy of ROOT/data (windowed, 800 x 600), leaves it alone until its
// demo has been playing for a few seconds (the main menu starts it after ten
// idle seconds), then reads its resident set size every half second for
// SECONDS (20 by default) and prints the median and the largest in MB, with
// the load average. With a COMMAND, that program is started beside the
// game at the same moment, from the same folder, and measured over the same
// half-seconds (bring it where it should be measured meanwhile, for example
// with xdotool). Needs an X display; ends both with SIGTERM.
#include "common/bench.h"

#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <string>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace fs = std::filesystem;

namespace {

constexpr int DEFAULT_SECONDS = 20;
constexpr int WAIT_FOR_DEMO_SECONDS = 15; // ten idle seconds, then a few of the demo
constexpr int SAMPLES_PER_SECOND = 2;

pid_t start(const std::vector<std::string> &args, const fs::path &folder, const char *log_name) {
    const pid_t child = fork();
    if (child != 0)
        return child;
    const int null = open("/dev/null", O_WRONLY);
    dup2(null, STDOUT_FILENO);
    const int log = open((folder / log_name).c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (log >= 0)
        dup2(log, STDERR_FILENO);
    if (chdir(folder.c_str()) != 0)
        _exit(127);
    std::vector<char *> argv;
    for (const std::string &a : args)
        argv.push_back(const_cast<char *>(a.c_str()));
    argv.push_back(nullptr);
    execvp(argv[0], argv.data());
    _exit(127);
}

// Resident set size in MB, or a negative number once the process is gone.
double resident_mb(pid_t pid) {
    std::ifstream status("/proc/" + std::to_string(pid) + "/status");
    std::string key;
    while (status >> key) {
        if (key == "VmRSS:") {
            double kb;
            status >> kb;
            return kb / 1024.;
        }
        status.ignore(4096, '\n');
    }
    return -1;
}

void stop(pid_t pid) {
    kill(pid, SIGTERM);
    for (int i = 0; i < 100; i++) {
        if (waitpid(pid, nullptr, WNOHANG) == pid)
            return;
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    kill(pid, SIGKILL);
    waitpid(pid, nullptr, 0);
}

void print_memory(const std::string &what, const std::vector<double> &mb) {
    std::vector<double> sorted = mb;
    std::printf("%s: resident memory median %.1f MB, largest %.1f MB (%zu samples)\n", what.c_str(),
                bench_percentile(sorted, 0.5), bench_percentile(sorted, 1.0), sorted.size());
}

} // namespace

int main(int argc, char **argv) {
    const bench_side_by_side args =
        bench_read_side_by_side(argc, argv, "membench", "SECONDS", DEFAULT_SECONDS);
    const std::string &game = args.game;
    const int seconds = args.count;
    const std::vector<std::string> &other = args.other;
    char scratch_template[] = "/tmp/membench-XXXXXX";
    if (!mkdtemp(scratch_template)) {
        std::perror("membench: mkdtemp");
        return 1;
    }
    const fs::path scratch = scratch_template;
    fs::copy(fs::path(argv[2]) / "data", scratch / "data", fs::copy_options::recursive);
    fs::remove(scratch / "data" / "highscores.txt");
    std::ofstream(scratch / "data" / "options.txt")
        << "control-type 1\nfullscreen-enabled 0\nresolution 1\nwater-detail 2\n";
    setenv("ALSOFT_DRIVERS", "null", 0);

    const pid_t game_pid = start({game}, scratch, "game-stderr");
    const pid_t other_pid = other.empty() ? 0 : start(other, scratch, "other-stderr");
    std::this_thread::sleep_for(std::chrono::seconds(WAIT_FOR_DEMO_SECONDS));
    bench_print_load("before");
    std::vector<double> game_mb, other_mb;
    int status = 0;
    for (int i = 0; i < seconds * SAMPLES_PER_SECOND; i++) {
        const double g = resident_mb(game_pid);
        const double o = other_pid ? resident_mb(other_pid) : 0;
        if (g < 0 || o < 0) {
            std::fprintf(stderr, "membench: %s ended early\n",
                         g < 0 ? "the game" : other[0].c_str());
            status = 1;
            break;
        }
        game_mb.push_back(g);
        if (other_pid)
            other_mb.push_back(o);
        std::this_thread::sleep_for(std::chrono::milliseconds(1000 / SAMPLES_PER_SECOND));
    }
    bench_print_load("after");
    stop(game_pid);
    if (other_pid)
        stop(other_pid);
    fs::remove_all(scratch);
    if (status != 0)
        return status;
    print_memory(game + " in its attract mode", game_mb);
    if (other_pid)
        print_memory(other[0], other_mb);
    return 0;
}
