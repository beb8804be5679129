// The pilot's games, recorded, ended and played back.
#include "replay_games.h"

#include "app/driver.h"
#include "app/state_switches.h"
#include "core/game_state.h"
#include "core/keys.h"
#include "core/options.h"
#include "core/settings.h"
#include "pilot.h"
#include "simulation/game/in_game.h"
#include "simulation/game/levels.h"
#include "simulation/game/replay.h"
#include "ui/highscores_entry.h"

#include <algorithm>

namespace {

constexpr int NAME_LETTERS = 3;
constexpr int MENU_TICKS_AFTER = 5; // ticks in the main menu between games

void tap(int key) {
    driver_tap_key(key);
    driver_pass(1);
}

// "AAA" on the on-screen keyboard (Return on "A" thrice), then down the
// first column and across to "ACCEPT!".
void enter_name() {
    for (int i = 0; i < NAME_LETTERS; i++)
        tap(KEY_RETURN);
    for (int key : {KEY_DOWN, KEY_DOWN, KEY_DOWN, KEY_RIGHT, KEY_DOWN, KEY_RIGHT, KEY_RETURN})
        tap(key);
}

} // namespace

replay_game_choice replay_game_choice_for(int index) {
    constexpr int REACTIONS[] = {6, 1, 3, 6, 2};
    replay_game_choice c{};
    c.seed = static_cast<uint32_t>(index) + 1;
    c.control_type = index % 3;
    c.start_level = (index / 3) % 2;
    c.start_wave = (index / 6) % 4;
    c.reaction_ticks = REACTIONS[index % 5];
    c.max_ticks = 18000; // ten minutes
    return c;
}

replay_game_result replay_game_play(const replay_game_choice &choice) {
    general_settings *general = options.general;
    // The settings this game changes, put back for whatever runs after it.
    const general_settings kept = *general;
    general->start_level = choice.start_level;
    general->start_wave = std::min(choice.start_wave, levels[choice.start_level]->num_waves - 1);
    general->god_mode = 0;
    general->all_powerups = 0;
    pilot_skill skill = PILOT_STANDARD_SKILL;
    skill.reaction_ticks = choice.reaction_ticks;
    // The controls first: the game's recording notes them as it starts.
    pilot_start(choice.seed, &skill, choice.control_type);
    start_game();
    for (int t = 0; current_state == &game_state; t++) {
        if (t == choice.max_ticks) {
            // "END GAME": the pause menu, then the main menu.
            driver_tap_key(KEY_ESCAPE);
            enter_main_menu();
            break;
        }
        pilot_step();
        driver_pass(1);
    }
    pilot_stop();
    replay_game_result result{};
    result.score = gc.score;
    if (current_state == &high_score_entry_state) {
        enter_name();
        result.entered_name = true;
    }
    for (int i = 0; i < MENU_TICKS_AFTER; i++)
        driver_pass(1);
    if (const replay_recording *r = replay_last_recording())
        result.recording = *r;
    general->start_level = kept.start_level;
    general->start_wave = kept.start_wave;
    general->god_mode = kept.god_mode;
    general->all_powerups = kept.all_powerups;
    return result;
}

std::string replay_game_verify(const replay_recording &recording) {
    std::string problem = replay_check(recording);
    if (!problem.empty())
        return problem;
    replay_play_begin(&recording);
    replay_step step = REPLAY_PLAYING;
    while (step == REPLAY_PLAYING)
        step = replay_play_tick();
    if (step == REPLAY_DIFFERS)
        problem = "differs at tick " + std::to_string(replay_play_differs_at()) + " of " +
                  std::to_string(recording.header.ticks);
    replay_play_end();
    return problem;
}
