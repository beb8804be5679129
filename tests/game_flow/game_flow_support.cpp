// The one game the whole program drives, started from fixture data.
#include "game_flow_support.h"

#include "app/driver.h"
#include "app/game_state.h"
#include "app/options.h"
#include "entities/settings.h"
#include "entities/ship.h"
#include "game/in_game.h"
#include "test_support.h"

#include <SDL/SDL.h>

#include <filesystem>

namespace {

class game_environment : public ::testing::Environment {
  public:
    void SetUp() override {
        namespace fs = std::filesystem;
        root = std::make_unique<scratch_dir>();
        fs::copy(source_path("data"), root->file("data"), fs::copy_options::recursive);
        for (const char *name : {"level-0.txt", "level-1.txt"})
            fs::copy_file(fixture_path(std::string("game_flow/") + name), root->file("data/" + std::string(name)),
                          fs::copy_options::overwrite_existing);
        // Video is up before the game starts it, so its own SDL_Init finds it running.
        ASSERT_EQ(sdl_video_init_patiently(), 0) << SDL_GetError();
        driver_start(root->path.c_str(), nullptr);
    }
    void TearDown() override {
        driver_stop();
        root.reset();
    }

  private:
    std::unique_ptr<scratch_dir> root;
};

const auto *registered = ::testing::AddGlobalTestEnvironment(new game_environment);

} // namespace

void new_game(int start_level, int start_wave) {
    options.general->start_level = start_level;
    options.general->start_wave = start_wave;
    start_game();
}

::testing::AssertionResult run_until_state(int state, int max_ticks) {
    for (int i = 0; i < max_ticks; i++) {
        if (inner_state.state == state)
            return ::testing::AssertionSuccess();
        driver_run_ticks(1);
    }
    if (inner_state.state == state)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "state " << inner_state.state << " after " << max_ticks
                                         << " ticks, expected " << state;
}

void drop_shield() { ship.powerup_ticks[POWERUP_SHIELD] = 0; }
