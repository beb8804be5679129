// Playing one attempt at a wave through the deterministic driver.
#include "attempt.h"

#include "app/driver.h"
#include "core/game_state.h"
#include "core/options.h"
#include "core/settings.h"
#include "simulation/fx/bubbles.h"
#include "simulation/fx/explosion.h"
#include "simulation/game/in_game.h"
#include "pilot.h"
#include "util/rand.h"

namespace {

// The finaliser of SplitMix64: nearby inputs give unrelated outputs.
uint64_t mix(uint64_t x) {
    x += 0x9e3779b97f4a7c15ull;
    x = (x ^ (x >> 30)) * 0xbf58476d1ce4e5b9ull;
    x = (x ^ (x >> 27)) * 0x94d049bb133111ebull;
    return x ^ (x >> 31);
}

} // namespace

attempt_seeds attempt_seeds_for(uint32_t base_seed, int level, int wave, int attempt) {
    const uint64_t place = (static_cast<uint64_t>(level) << 48) ^
                           (static_cast<uint64_t>(wave) << 32) ^ static_cast<uint32_t>(attempt);
    const uint64_t bits = mix(mix(base_seed) ^ place);
    return {static_cast<uint32_t>(bits), static_cast<uint32_t>(bits >> 32)};
}

attempt_result attempt_play(int level, int wave, attempt_seeds seeds, const pilot_skill *skill) {
    general_settings *general = options.general;
    general->start_level = level;
    general->start_wave = wave;
    general->god_mode = 0;
    general->all_powerups = 0;
    rand_seed(seeds.game);
    // The backdrop's bubbles live from game to game and draw from the game's
    // generator when they start again; placing them anew makes an attempt
    // independent of the ones played before it.
    for (int i = 0; i < NUM_BUBBLES; i++)
        bubble_respawn(bubbles_slot(i));
    // A new game keeps the last game's explosions running; a full pool would
    // skip the random draw of a new one, so every attempt starts with none.
    explosions_reset();
    start_game();
    pilot_start(seeds.pilot, skill);

    attempt_result result{};
    int previous = inner_state.state;
    for (;;) {
        pilot_step();
        driver_pass(1);
        const int state = inner_state.state;
        if (state == IS_SHIP_DESTROYED && previous != IS_SHIP_DESTROYED)
            result.ships_lost++;
        if (state == IS_WAVE_CLEARED) {
            result.cleared = true;
            break;
        }
        if (state == IS_GAME_OVER_TALLY) {
            // Out of time ends the game straight from play; out of ships
            // comes through the ship-destroyed pause.
            result.timed_out = previous == IS_IN_GAME;
            break;
        }
        previous = state;
    }
    pilot_stop();
    result.play_ticks = WAVE_TICKS - gc.wave_timer;
    return result;
}
