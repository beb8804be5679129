// The one game the whole program drives, started from fixture data.
#include "game_flow_support.h"

#include "app/driver.h"
#include "core/game_state.h"
#include "core/options.h"
#include "core/settings.h"
#include "simulation/entities/ship.h"
#include "simulation/game/in_game.h"
#include "test_support.h"


#include <filesystem>

namespace {

// The game-flow levels of the fixtures in place of the shipped ones.
void use_fixture_levels(const std::string &data) {
    namespace fs = std::filesystem;
    // The scratch data already holds files with these names, and copy_file reports an error for an
    // existing target unless told to overwrite.
    for (const char *name : {"level-0.txt", "level-1.txt"})
        fs::copy_file(fixture_path(std::string("game_flow/") + name), data + "/" + name,
                      fs::copy_options::overwrite_existing);
}

// The initialiser runs before main, so the environment is registered by the time the tests start.
// GoogleTest takes ownership of the object, so nothing here deletes it.
const auto *registered =
    ::testing::AddGlobalTestEnvironment(new driven_game_environment(DRIVER_HEADLESS, use_fixture_levels));

} // namespace

// start_game takes no arguments, so the choice travels through the options, which keep these
// values afterwards.
void new_game(int start_level, int start_wave) {
    options.general->start_level = start_level;
    options.general->start_wave = start_wave;
    start_game();
}

::testing::AssertionResult run_until_state(int state, int max_ticks) {
    // The state is checked before each tick, so a game already in it does not advance.
    for (int i = 0; i < max_ticks; i++) {
        if (inner_state.state == state)
            return ::testing::AssertionSuccess();
        driver_run_ticks(1);
    }
    // Catches a state reached by the very last tick, which the loop no longer checks.
    if (inner_state.state == state)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "state " << inner_state.state << " after " << max_ticks
                                         << " ticks, expected " << state;
}

void drop_shield() {
    ship.powerup_ticks[POWERUP_SHIELD] = 0;
}
