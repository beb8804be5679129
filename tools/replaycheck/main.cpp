// replaycheck ROOT [GAMES [OUT_DIR]]: plays GAMES (50 by default) games of
// the scripted pilot headless through the deterministic driver, from ROOT
// (the folder that holds data/), each with other choices: the three control
// types in turn (keyboard, keyboard and mouse, pad), both start levels,
// several start waves and reaction times. Each game's replay is encoded as
// its file would be, read back, and played back through the game's tick
// after the games before it have changed the world; every checksum and the
// final score must be the recorded ones. Prints a line per game and the
// bytes each minute of play cost (median and largest); with OUT_DIR each
// replay is also written there, for `kelvaris --verify-replay`. Exits with
// status 1 when any replay does not reproduce its game.
#include "app/driver.h"
#include "core/replay_store.h"
#include "replay_games.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

constexpr double TICKS_PER_MINUTE = 60000.0 / 33.0;
constexpr const char *CONTROL_NAMES[] = {"keyboard", "mouse", "pad"};
constexpr const char *END_NAMES[] = {"game over", "END GAME", "quit"};

double median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    const size_t n = v.size();
    return n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2.0;
}

} // namespace

int main(int argc, char **argv) {
    if (argc < 2 || argc > 4) {
        std::fprintf(stderr, "usage: replaycheck ROOT [GAMES [OUT_DIR]]\n");
        return 2;
    }
    const int games = argc > 2 ? std::atoi(argv[2]) : 50;
    const std::string out_dir = argc > 3 ? argv[3] : "";
    if (games < 1) {
        std::fprintf(stderr, "replaycheck: GAMES must be at least 1\n");
        return 2;
    }
    driver_start(argv[1], nullptr, DRIVER_HEADLESS);
    std::printf("%4s %-8s %5s %3s %7s %7s %6s %9s %-9s %s\n", "game", "control", "start", "rt",
                "ticks", "length", "bytes", "bytes/min", "end", "replay");
    std::vector<double> per_minute;
    std::vector<replay_recording> recordings;
    int failures = 0, largest_game = 0;
    double largest = 0.0;
    for (int g = 0; g < games; g++) {
        const replay_game_choice choice = replay_game_choice_for(g);
        replay_game_result game = replay_game_play(choice);
        const std::vector<uint8_t> bytes = replay_encode(game.recording);
        replay_recording read_back;
        std::string problem = replay_decode(bytes.data(), bytes.size(), &read_back);
        if (problem.empty())
            problem = replay_game_verify(read_back);
        if (problem.empty() && read_back.header.final_score != game.score)
            problem = "recorded score " + std::to_string(read_back.header.final_score) +
                      ", the game's " + std::to_string(game.score);
        const uint32_t ticks = read_back.header.ticks;
        const double minutes = ticks / TICKS_PER_MINUTE;
        const double rate = minutes > 0.0 ? bytes.size() / minutes : 0.0;
        per_minute.push_back(rate);
        if (rate > largest) {
            largest = rate;
            largest_game = g + 1;
        }
        if (!out_dir.empty()) {
            const std::string path = out_dir + "/" + std::to_string(g + 1) + REPLAY_SUFFIX;
            const std::string failure = replay_write_file(path.c_str(), read_back);
            if (!failure.empty())
                std::fprintf(stderr, "replaycheck: %s", failure.c_str());
        }
        failures += problem.empty() ? 0 : 1;
        const int seconds = static_cast<int>(ticks * 33 / 1000);
        char start[32], length[32];
        std::snprintf(start, sizeof start, "%d/%d", read_back.header.start_level + 1,
                      read_back.header.start_wave + 1);
        std::snprintf(length, sizeof length, "%d:%02d", seconds / 60, seconds % 60);
        std::printf("%4d %-8s %5s %3d %7u %7s %6zu %9.0f %-9s %s\n", g + 1,
                    CONTROL_NAMES[choice.control_type], start, choice.reaction_ticks, ticks, length,
                    bytes.size(), rate, END_NAMES[read_back.header.end],
                    problem.empty() ? "reproduced" : problem.c_str());
        std::fflush(stdout);
        recordings.push_back(std::move(read_back));
    }
    // Once more, each after all the others: no replay depends on what came before it.
    int late_failures = 0;
    for (size_t i = 0; i < recordings.size(); i++) {
        const std::string problem = replay_game_verify(recordings[i]);
        if (!problem.empty()) {
            std::printf("game %zu played back again: %s\n", i + 1, problem.c_str());
            late_failures++;
        }
    }
    driver_stop();
    std::printf("%d games, %d reproduced exactly (and %d again after all the others); bytes per "
                "minute of play: median %.0f, largest %.0f (game %d)\n",
                games, games - failures, games - late_failures, median(per_minute), largest,
                largest_game);
    return failures || late_failures ? 1 : 0;
}
