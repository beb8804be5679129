// Foe bombs in the real game: aim, flight to the wall, the ship and a full pool.
#include "simulation/entities/bomb.h"
#include "simulation/entities/ship.h"
#include "simulation/game/in_game.h"
#include "game_flow_support.h"
#include "play_support.h"

TEST_F(InPlay, ABombFliesAtTheShipWhereItWasAtTheDrop) {
    ship.pos = {2.f, 1.f};
    const vec2 drop = {-2.f, -2.f};
    bomb_drop(&drop);
    const bomb *b = bomb_slot(0);
    ASSERT_TRUE(b->active);
    EXPECT_TRUE(near(b->vel, {0.12f, 0.09f}, 1e-6f)); // 0.15 a tick towards (2, 1)
    ship.pos = {-4.f, 3.f};                           // moving away does not turn it
    ticks(2);
    EXPECT_TRUE(near(b->pos, {-1.76f, -1.82f}, 1e-5f));
    EXPECT_TRUE(near(b->vel, {0.12f, 0.09f}, 1e-6f));
}

TEST_F(InPlay, ABombAndTheShip) {
    struct {
        const char *name;
        int shield_ticks;
        float wide; // of the ship's centre, across the bomb's flight
        int ship_alive;
    } cases[] = {
        {"a shielded ship lets it pass", 150, 0.f, 1},
        {"an unshielded ship is destroyed", 0, 0.f, 0},
        // The bomb's 0.15 and the ship's 0.4: they touch closer than 0.55.
        {"passing 0.54 from its centre, the bomb touches its edge", 0, 0.54f, 0},
        {"passing 0.56 from its centre, the bomb just misses it", 0, 0.56f, 1},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // A new game each time: a destroyed ship would come back shielded.
        new_game();
        ASSERT_TRUE(run_until_state(IS_IN_GAME, 100));
        ship.powerup_ticks[POWERUP_SHIELD] = c.shield_ticks;
        // Dropped on the line y = wide, aimed along it; the ship then sits at
        // the centre, where the bomb passes it 20 ticks later.
        const vec2 drop = {-3.f, c.wide};
        ship.pos = {0.f, c.wide};
        bomb_drop(&drop);
        ship.pos = {0.f, 0.f};
        // It flies on at 0.15 a tick through the ship until its edge, 0.15 across,
        // would pass the right wall at x = 7: 66 ticks to x = 6.9.
        ticks(65);
        EXPECT_EQ(ship.alive, c.ship_alive);
        ASSERT_TRUE(bomb_slot(0)->active);
        EXPECT_NEAR(bomb_slot(0)->pos.x, 6.75f, 1e-3f);
        ticks(1);
        EXPECT_FALSE(bomb_slot(0)->active);
    }
}

TEST_F(InPlay, ABombThatMeetsAWallOnItsFirstStepNeverTouchesTheShip) {
    drop_shield();
    ship.pos = {6.6f, 0.f};
    const vec2 drop = {7.1f, 0.f}; // just beyond the wall, 0.5 from the ship
    bomb_drop(&drop);
    ticks(1);
    EXPECT_FALSE(bomb_slot(0)->active);
    EXPECT_EQ(ship.alive, 1);
}

TEST_F(InPlay, ASeventeenthBombIsNotDropped) {
    ship.pos = {0.f, 5.f};
    for (int i = 0; i < 17; i++) {
        const vec2 drop = {-6.f + 0.5f * i, -5.f};
        bomb_drop(&drop);
    }
    EXPECT_EQ(active_bombs(), 16);
    EXPECT_TRUE(near(bomb_slot(15)->pos, {1.5f, -5.f}, 0.f));
    ticks(1);
    EXPECT_EQ(active_bombs(), 16);
}
