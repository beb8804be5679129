// The wave time running out destroys the ship, whatever protects it, and ends the game.
#include "core/options.h"
#include "core/settings.h"
#include "simulation/entities/ship.h"
#include "simulation/game/in_game.h"
#include "game_flow_support.h"
#include "simulation/fx/particle.h"
#include "play_support.h"

TEST_F(InPlay, TheTimeOutDestroysAProtectedShip) {
    struct {
        const char *name;
        int shield_ticks, all_powerups, god_mode;
    } cases[] = {
        {"spawn shield", 60, 0, 0},
        {"every power-up forced on", 0, 1, 0},
        {"god mode", 0, 0, 1},
        {"unprotected", 0, 0, 0},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // The case before ended in game over, so each needs a fresh game; the settings below are
        // made once play has begun.
        new_game();
        ASSERT_TRUE(run_until_state(IS_IN_GAME, 100));
        // Lives remain, so reaching the tally shows that the time-out ends the game instead of
        // costing one ship.
        gc.lives = 2;
        ship.powerup_ticks[POWERUP_SHIELD] = c.shield_ticks;
        options.general->all_powerups = c.all_powerups;
        options.general->god_mode = c.god_mode;
        gc.wave_timer = 0;
        // Emptied so that the 1200 counted below all come from this tick.
        particles_clear();
        reset_sounds();
        ticks(1);
        EXPECT_EQ(ship.alive, 0);
        EXPECT_EQ(inner_state.state, IS_GAME_OVER_TALLY);
        EXPECT_EQ(particles_in_use(), 1200);
        EXPECT_TRUE(sound_started(SHIP_EXPLOSION_SOUND));
        // Switched off again so that neither option stays on after the test.
        options.general->all_powerups = 0;
        options.general->god_mode = 0;
    }
}
