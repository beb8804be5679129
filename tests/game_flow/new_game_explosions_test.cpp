// A new game starts with none of the last game's explosions: they would
// otherwise fill the pool the new game's explosions need and change its
// random draws.
#include "fx/explosion.h"
#include "game/in_game.h"
#include "game_flow_support.h"
#include "play_support.h"
#include "test_support.h"

TEST_F(InPlay, ANewGameStartsWithoutTheLastGamesExplosions) {
    const vec2 at = {1.f, -1.f};
    for (int i = 0; i < 200; i++)
        explosion_add(&at, 0.5f, 0, 30);
    ASSERT_EQ(explosions_active(), 128) << "the pool is full";

    new_game();
    EXPECT_EQ(explosions_active(), 0);
    // And the new game's first explosion finds a slot.
    explosion_add(&at, 0.5f, 1, 30);
    EXPECT_EQ(explosions_active(), 1);
}
