/*
 * Checks where the camera comes to rest, how fast it may move and how strongly the backdrop fades
 * in each inner state. The tests write the ship and inner_state globals directly and then call
 * camera_update or backdrop_fade, without running game ticks. The state must be set after
 * new_game, which puts the game in IS_GET_READY.
 */
#include "simulation/entities/ship.h"
#include "simulation/game/in_game.h"
#include "game_flow_support.h"
#include "test_support.h"
#include "simulation/game/camera.h"
#include "rendering/game/in_game_draw.h"

namespace {

// Only the camera advances here, so the inner state stays as the test set it. In play the 40 units
// down from the start take at least 115 updates at 0.35 each; 400 leaves room to settle.
void settle(int ticks) {
    for (int i = 0; i < ticks; i++)
        camera_update();
}

} // namespace

TEST(Camera, SettlesThirtyPercentTowardsTheShip) {
    new_game();
    ship.alive = 1;
    ship.pos = {5.f, 3.f};
    inner_state = {IS_IN_GAME, 0};
    settle(400);
    EXPECT_NEAR(gc.cam_x, -1.5f, 1e-3f);
    EXPECT_NEAR(gc.cam_y, -0.9f, 1e-3f);
    EXPECT_NEAR(gc.cam_z, -12.37f, 1e-3f);
}

TEST(Camera, WithoutAShipItCentres) {
    new_game();
    ship.alive = 0;
    ship.pos = {5.f, 3.f};
    inner_state = {IS_SHIP_DESTROYED, 0};
    settle(400);
    EXPECT_NEAR(gc.cam_x, 0.f, 1e-3f);
    EXPECT_NEAR(gc.cam_z, -12.37f, 1e-3f);
}

// The resting distance is three times the one in play (3 * 12.37 = 37.11), and the living ship's
// position no longer shifts the view.
TEST(Camera, PullsBackDuringTheWaveTransition) {
    new_game();
    ship.alive = 1;
    ship.pos = {5.f, 3.f};
    inner_state = {IS_WAVE_TRANSITION, 0};
    settle(400);
    EXPECT_NEAR(gc.cam_x, 0.f, 1e-3f);
    EXPECT_NEAR(gc.cam_z, -37.11f, 1e-3f);
}

TEST(Camera, SpeedIsLimitedInPlay) {
    new_game(); // the camera starts 40 units above its target
    inner_state = {IS_IN_GAME, 0};
    float previous = gc.cam_z;
    for (int i = 0; i < 20; i++) {
        camera_update();
        EXPECT_LE(std::fabs(gc.cam_z - previous), 0.5f * 0.7f + 1e-5f);
        previous = gc.cam_z;
    }
}

// A level transition fades out over tics 0 to 20 and back in from 60 to 80; a wave transition
// fades in over 35 tics, so tic 7 gives 7/35 = 0.2. Get-ready holds full fade until tic 40, then
// loses 1/40 a tic.
TEST(Camera, BackdropFadeByState) {
    struct {
        int state, tics;
        float fade;
    } cases[] = {
        {IS_LEVEL_CLEARED_TALLY, 7, 1.f}, {IS_LEVEL_TRANSITION, 10, 0.5f}, {IS_LEVEL_TRANSITION, 40, 0.f},
        {IS_LEVEL_TRANSITION, 70, 0.5f},  {IS_WAVE_TRANSITION, 7, 0.2f},   {IS_WAVE_TRANSITION, 36, 1.f},
        {IS_GET_READY, 10, 1.f},          {IS_GET_READY, 60, 0.5f},        {IS_IN_GAME, 10, 0.f},
        // both sides of each boundary
        {IS_LEVEL_TRANSITION, 19, 0.05f}, {IS_LEVEL_TRANSITION, 20, 0.f},  {IS_LEVEL_TRANSITION, 60, 0.f},
        {IS_LEVEL_TRANSITION, 61, 0.05f}, {IS_WAVE_TRANSITION, 35, 1.f},   {IS_WAVE_TRANSITION, 1, 1.f / 35},
        {IS_GET_READY, 40, 1.f},          {IS_GET_READY, 41, 0.975f},      {IS_GAME_OVER, 5, 0.f},
    };
    for (const auto &c : cases) {
        inner_state = {c.state, c.tics};
        EXPECT_NEAR(backdrop_fade(), c.fade, 1e-5f) << c.state << " " << c.tics;
    }
}
