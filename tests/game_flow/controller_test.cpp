/*
 * Drives whole games tick by tick and checks when the controller changes state and what each
 * change does to the score, lives, timers and statistics. Play runs from get-ready to wave cleared
 * and wave transition, then to the next get-ready or, after a level's last wave, through the tally
 * and level transition. A lost ship leads back into play or to the game-over tally. The tests
 * share global state, so those that play begin with new_game, and many force an outcome by writing
 * foes_left, wave_timer or lives just before a tick.
 */
#include "app/driver.h"

#include "core/keys.h"
#include "core/game_state.h"
#include "core/options.h"
#include "core/settings.h"
#include "simulation/entities/ship.h"
#include "simulation/game/in_game.h"
#include "simulation/game/levels.h"
#include "simulation/game/scoring.h"
#include "game_flow_support.h"
#include "test_support.h"
#include "ui/front_end.h"
#include "core/highscores.h"
#include "ui/highscores_entry.h"
#include "app/state_switches.h"


// The two lives are the reserve before any ship is out. The camera starts 40 units beyond its
// resting distance in play, 12.37 + 40 = 52.37.
TEST(GameController, NewGameStartsInGetReadyWithTheCameraHigh) {
    new_game();
    EXPECT_EQ(current_state, &game_state);
    EXPECT_EQ(inner_state.state, IS_GET_READY);
    EXPECT_EQ(inner_state.tics, 0);
    EXPECT_EQ(gc.lives, 2);
    EXPECT_EQ(gc.score, 0);
    EXPECT_EQ(gc.multiplier, 1);
    EXPECT_EQ(gc.cur_level, 0);
    EXPECT_EQ(gc.cur_wave, 0);
    EXPECT_EQ(gc.wave_timer, 1350);
    EXPECT_EQ(gc.foes_left, 4);
    EXPECT_EQ(current_arena, levels[0]->waves[0]->arena);
    EXPECT_FLOAT_EQ(gc.cam_x, 0.f);
    EXPECT_FLOAT_EQ(gc.cam_y, 0.f);
    EXPECT_FLOAT_EQ(gc.cam_z, -52.37f);
    EXPECT_EQ(ship.alive, 0);
}

// Get-ready lasts 80 ticks with the ship appearing halfway. Both sides of each boundary are
// checked, since a shift of one tick would move everything that follows.
TEST(GameController, GetReadyTakesTheFirstShipFromTheReserveAtTic40) {
    new_game();
    driver_run_ticks(39);
    EXPECT_EQ(inner_state.tics, 39);
    EXPECT_EQ(ship.alive, 0);
    EXPECT_EQ(entities_active(), 0);
    driver_run_ticks(1);
    EXPECT_EQ(ship.alive, 1);
    EXPECT_EQ(gc.lives, 1);
    EXPECT_EQ(entities_active(), 1);
    EXPECT_EQ(ship.powerup_ticks[POWERUP_SHIELD], 100);
    driver_run_ticks(39);
    EXPECT_EQ(inner_state.state, IS_GET_READY);
    driver_run_ticks(1);
    EXPECT_EQ(inner_state.state, IS_IN_GAME);
    EXPECT_EQ(inner_state.tics, 0);
    EXPECT_EQ(gc.tics, 80);
    EXPECT_EQ(gc.wave_timer, 1350); // the timer only runs in play
}

TEST(GameController, CameraSweepsDownDuringTheFirstGetReady) {
    new_game();
    driver_run_ticks(80);
    EXPECT_GT(gc.cam_z, -14.f);
    EXPECT_LT(gc.cam_z, -11.f);
}

TEST(GameController, WaveClearedTransitionAndNextWave) {
    new_game();
    ASSERT_TRUE(run_until_state(IS_IN_GAME, 100));
    driver_run_ticks(10);
    EXPECT_EQ(gc.wave_timer, 1340);
    const int before = gc.score;
    // Emptying the foe count is enough to clear the wave on the next tick. That tick still counts
    // as play: the timer drops from 1340 to 1339 before the bonus is paid, giving 1339 * 5 = 6695
    // points, and play_tics reaches 11.
    gc.foes_left = 0;
    driver_run_ticks(1);
    EXPECT_EQ(inner_state.state, IS_WAVE_CLEARED);
    EXPECT_EQ(gc.wave_timer, 1339);
    EXPECT_EQ(gc.score, before + 1339 * 5);
    EXPECT_EQ(level_stats.waves_cleared, 1);
    EXPECT_EQ(game_stats.waves_cleared, 1);
    EXPECT_EQ(level_stats.play_tics, 11);

    // Moved off centre so that the reset to (0, 0) on entering the transition can be seen.
    ship.pos = {3.f, 2.f};
    driver_run_ticks(49);
    EXPECT_EQ(inner_state.state, IS_WAVE_CLEARED);
    driver_run_ticks(1);
    EXPECT_EQ(inner_state.state, IS_WAVE_TRANSITION);
    EXPECT_EQ(ship.pos.x, 0.f);
    EXPECT_EQ(ship.pos.y, 0.f);
    EXPECT_EQ(entities_active(), 0);

    // Between two waves of the same level the transition runs its full 70 ticks; the wave number,
    // timer, foe count and arena are all those of the next wave once get-ready begins.
    driver_run_ticks(69);
    EXPECT_EQ(inner_state.state, IS_WAVE_TRANSITION);
    driver_run_ticks(1);
    EXPECT_EQ(inner_state.state, IS_GET_READY);
    EXPECT_EQ(gc.cur_wave, 1);
    EXPECT_EQ(gc.wave_timer, 1350);
    EXPECT_EQ(gc.foes_left, 3);
    EXPECT_EQ(current_arena, levels[0]->waves[1]->arena);
    // A living ship is moved back to the centre at tic 40 without spending a life.
    const int lives = gc.lives;
    driver_run_ticks(40);
    EXPECT_EQ(gc.lives, lives);
    EXPECT_EQ(ship.alive, 1);
}

TEST(GameController, LastWaveLeadsThroughTheLevelTableToTheNextLevel) {
    // Wave 1 is the last of level 0, so a single clear ends the level.
    new_game(0, 1);
    ASSERT_TRUE(run_until_state(IS_IN_GAME, 100));
    driver_run_ticks(60); // two seconds of play to count up
    gc.foes_left = 0;
    driver_run_ticks(1);
    ASSERT_TRUE(run_until_state(IS_WAVE_TRANSITION, 60));
    // After a level's last wave the transition is cut at 35 ticks, half its usual length, and
    // hands over to the tally.
    driver_run_ticks(34);
    EXPECT_EQ(inner_state.state, IS_WAVE_TRANSITION);
    driver_run_ticks(1);
    EXPECT_EQ(inner_state.state, IS_LEVEL_CLEARED_TALLY);
    EXPECT_EQ(stats_final.waves, 1);
    // 61 ticks of play at 30 a second count as 2 whole seconds.
    EXPECT_EQ(stats_final.time, 2);
    // The count-up starts after the table has faded in and ends with the bonus in the score.
    driver_run_ticks(60);
    EXPECT_EQ(stats_final.shown_time, 0);
    driver_run_ticks(1);
    EXPECT_EQ(stats_final.shown_time, 1);
    const int score_before = gc.score;
    ASSERT_TRUE(run_until_state(IS_LEVEL_TRANSITION, 1000));
    EXPECT_EQ(gc.score, score_before + stats_final.bonus);
    EXPECT_EQ(stats_final.shown_waves, 1);
    EXPECT_EQ(inner_state.tics, 1); // entered inside the tick that finished the count-up
    // With one tic already counted, 78 more make 79, and the next tick is the 80th.
    driver_run_ticks(78); // the level transition lasts 80 ticks
    EXPECT_EQ(inner_state.state, IS_LEVEL_TRANSITION);
    driver_run_ticks(1);
    EXPECT_EQ(inner_state.state, IS_GET_READY);
    EXPECT_EQ(gc.cur_level, 1);
    EXPECT_EQ(gc.cur_wave, 0);
    // The level statistics start afresh with the new level, while the game's totals carry on.
    EXPECT_EQ(level_stats.waves_cleared, 0);
    EXPECT_EQ(game_stats.waves_cleared, 1);
}

TEST(GameController, StartLevelAndWaveComeBackEveryTimeThatLevelStarts) {
    // Wave 2 is the last of level 1, so the first clear_level needs one wave. The second plays
    // both waves of level 0, and the level after that is 1 again, entered at the start wave rather
    // than at wave 0.
    new_game(1, 2);
    EXPECT_EQ(gc.cur_level, 1);
    EXPECT_EQ(gc.cur_wave, 2);
    // Clears waves until the level changes. The end of a wave transition tells the cases apart:
    // the tally means the last wave is done, while get-ready means another wave follows and the
    // loop goes round.
    auto clear_level = [] {
        for (;;) {
            EXPECT_TRUE(run_until_state(IS_IN_GAME, 200));
            gc.foes_left = 0;
            driver_run_ticks(1);
            EXPECT_TRUE(run_until_state(IS_WAVE_TRANSITION, 100));
            const int level = gc.cur_level;
            while (inner_state.state == IS_WAVE_TRANSITION)
                driver_run_ticks(1);
            if (inner_state.state == IS_LEVEL_CLEARED_TALLY) {
                EXPECT_TRUE(run_until_state(IS_GET_READY, 2000));
                EXPECT_NE(gc.cur_level, level);
                return;
            }
        }
    };
    clear_level();
    EXPECT_EQ(gc.cur_level, 0);
    EXPECT_EQ(gc.cur_wave, 0);
    clear_level();
    EXPECT_EQ(gc.cur_level, 1);
    EXPECT_EQ(gc.cur_wave, 2);
    // The level-1 arenas were turned to the far side at load.
    EXPECT_FLOAT_EQ(levels[1]->waves[0]->arena->center.y, 270.f);
}

TEST(GameController, ShipLossResumesTheWaveWhereItStopped) {
    new_game();
    ASSERT_TRUE(run_until_state(IS_IN_GAME, 100));
    driver_run_ticks(30);
    const int lives = gc.lives;
    const int timer = gc.wave_timer;
    const int play_tics = inner_state.tics;
    // The 100-tick shield given at get-ready tic 40 would still be up here, after 40 more ticks of
    // get-ready and 30 of play.
    drop_shield();
    ship_hit(&ship.pos, 0.1f);
    EXPECT_EQ(ship.alive, 0);
    driver_run_ticks(1);
    EXPECT_EQ(inner_state.state, IS_SHIP_DESTROYED);
    EXPECT_EQ(gc.wave_timer, timer - 1);
    // The wave timer stands still for the 100 ticks of this state; only the tick that noticed the
    // loss cost one.
    driver_run_ticks(99);
    EXPECT_EQ(inner_state.state, IS_SHIP_DESTROYED);
    EXPECT_EQ(gc.wave_timer, timer - 1);
    driver_run_ticks(1);
    EXPECT_EQ(inner_state.state, IS_IN_GAME);
    EXPECT_EQ(gc.lives, lives - 1);
    EXPECT_EQ(ship.alive, 1);
    EXPECT_EQ(gc.multiplier, 1);
    // The next play tick is the one on which the loss was noticed.
    driver_run_ticks(1);
    EXPECT_EQ(inner_state.tics, play_tics + 1);
}

TEST(GameController, ShipLostWithoutReserveEndsTheGame) {
    new_game();
    ASSERT_TRUE(run_until_state(IS_IN_GAME, 100));
    // With the reserve empty the same 100-tick wait ends in the tally instead of a new ship.
    gc.lives = 0;
    drop_shield();
    ship_hit(&ship.pos, 0.1f);
    driver_run_ticks(1);
    EXPECT_EQ(inner_state.state, IS_SHIP_DESTROYED);
    driver_run_ticks(99);
    EXPECT_EQ(inner_state.state, IS_SHIP_DESTROYED);
    driver_run_ticks(1);
    EXPECT_EQ(inner_state.state, IS_GAME_OVER_TALLY);
}

TEST(GameController, WaveTimeRunningOutEndsTheGameWhateverTheReserve) {
    new_game();
    ASSERT_TRUE(run_until_state(IS_IN_GAME, 100));
    gc.lives = 3;
    drop_shield();
    // The tick that brings the timer to 0 is still played; the game ends on the next one, which
    // finds it at 0 already.
    gc.wave_timer = 1;
    driver_run_ticks(1);
    EXPECT_EQ(gc.wave_timer, 0);
    EXPECT_EQ(inner_state.state, IS_IN_GAME);
    driver_run_ticks(1);
    EXPECT_EQ(inner_state.state, IS_GAME_OVER_TALLY);
    EXPECT_EQ(ship.alive, 0);
}

TEST(GameController, GameOverGoesToTheMenuOrTheHighScoreEntry) {
    struct {
        int score;
        bool enters_table; // the default table, whose lowest score is 4000
    } cases[] = {{10, false}, {1000000, true}};
    for (const auto &c : cases) {
        const int score = c.score;
        // An entry left by an earlier game could raise the lowest score in the table, so each case
        // starts from the defaults.
        highscores_set_defaults();
        new_game();
        ASSERT_TRUE(run_until_state(IS_IN_GAME, 100));
        gc.score = score;
        gc.wave_timer = 0;
        driver_run_ticks(1);
        ASSERT_TRUE(run_until_state(IS_GAME_OVER, 2000));
        // The tally hands over inside a tick, so the game-over state has its first tic already.
        EXPECT_EQ(inner_state.tics, 1);
        driver_run_ticks(148); // the game-over table stays 150 ticks
        EXPECT_EQ(current_state, &game_state);
        driver_run_ticks(1);
        if (c.enters_table) {
            EXPECT_EQ(inner_state.state, IS_HIGH_SCORE_ENTRY) << score;
            EXPECT_EQ(current_state, &high_score_entry_state) << score;
        } else {
            EXPECT_EQ(current_state, &main_menu_state) << score;
        }
        // Leaves whichever state the case ended in, the high score entry included, before the next
        // game or test.
        enter_main_menu();
    }
}

// The timer loses its tick before the bonus is worked out, and the bonus needs more than 900 left:
// 901 becomes 900 and pays nothing, 902 becomes 901 and pays for all 901 ticks, 4505 points.
TEST(GameController, TimeBonusTable) {
    struct {
        int timer_before;
        int bonus;
    } cases[] = {{1000, 999 * 5}, {901, 0}, {902, 901 * 5}};
    for (const auto &c : cases) {
        new_game();
        ASSERT_TRUE(run_until_state(IS_IN_GAME, 100));
        gc.wave_timer = c.timer_before;
        gc.foes_left = 0;
        const int score = gc.score;
        driver_run_ticks(1);
        EXPECT_EQ(inner_state.state, IS_WAVE_CLEARED);
        EXPECT_EQ(gc.score - score, c.bonus) << c.timer_before;
    }
}

TEST(GameController, EscapePausesAndTheGameWaitsFrozen) {
    new_game();
    driver_run_ticks(10);
    driver_tap_key(KEY_ESCAPE);
    EXPECT_EQ(current_state, &pause_state);
    // Taken after the pause begins, so the 20 ticks below must leave it unchanged and the first
    // one after resuming must add exactly 1.
    const int tics = gc.tics;
    driver_run_ticks(20);
    EXPECT_EQ(gc.tics, tics);
    resume_game();
    driver_run_ticks(1);
    EXPECT_EQ(gc.tics, tics + 1);
}

// Within get-ready the answer turns at tic 40, when the ship appears. Entities stay active through
// a lost ship, a cleared wave and the game-over states, but not during the transitions or the
// level tally.
TEST(GameController, EntitiesActiveByState) {
    struct {
        int state, tics, active;
    } cases[] = {
        {IS_GET_READY, 39, 0},        {IS_GET_READY, 40, 1},       {IS_IN_GAME, 0, 1},
        {IS_SHIP_DESTROYED, 5, 1},    {IS_WAVE_CLEARED, 5, 1},     {IS_WAVE_TRANSITION, 5, 0},
        {IS_GAME_OVER_TALLY, 5, 1},   {IS_GAME_OVER, 5, 1},        {IS_HIGH_SCORE_ENTRY, 5, 1},
        {IS_LEVEL_CLEARED_TALLY, 5, 0}, {IS_LEVEL_TRANSITION, 5, 0},
    };
    for (const auto &c : cases) {
        inner_state = {c.state, c.tics};
        EXPECT_EQ(entities_active(), c.active) << c.state << " " << c.tics;
    }
}

// Values just past both ends are refused. The limit for the wave depends on the level: wave 2 is
// refused for level 0 but accepted for level 1.
TEST(GameController, StartLevelAndWaveMustExist) {
    struct {
        int level, wave;
        const char *message;
    } cases[] = {
        {2, 0, "settings: start-level 2 is not a level (0 or 1)"},
        {-1, 0, "settings: start-level -1 is not a level (0 or 1)"},
        {0, 2, "settings: start-wave 2 is not a wave of level 0, which has 2"},
        {1, -1, "settings: start-wave -1 is not a wave of level 1, which has 3"},
    };
    for (const auto &c : cases) {
        options.general->start_level = c.level;
        options.general->start_wave = c.wave;
        EXPECT_EQ(fatal_message_of([] { game_check_start(); }), c.message);
    }
    options.general->start_level = 1;
    options.general->start_wave = 2;
    EXPECT_TRUE(no_fatal_error(game_check_start)); // the last wave of level 1 is fine
    // The options are global, so the start values are put back to 0 for tests that run later in
    // the same process.
    options.general->start_level = 0;
    options.general->start_wave = 0;
}
