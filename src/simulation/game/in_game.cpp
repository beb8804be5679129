// The game controller: new games, levels and waves, the inner states with
// their timings, and the order in which every in-game module runs each tick.
#include "simulation/game/in_game.h"

#include "audio/audio.h"
#include "core/game_state.h"
#include "core/highscores.h"
#include "core/keys.h"
#include "core/options.h"
#include "core/settings.h"
#include "simulation/entities/bomb.h"
#include "simulation/entities/foe.h"
#include "simulation/entities/laser.h"
#include "simulation/entities/missile.h"
#include "simulation/entities/powerup.h"
#include "simulation/entities/ship.h"
#include "simulation/fx/background.h"
#include "simulation/fx/explosion.h"
#include "simulation/fx/particle.h"
#include "simulation/fx/water.h"
#include "simulation/game/camera.h"
#include "simulation/game/dump.h"
#include "simulation/game/in_game_text.h"
#include "simulation/game/levels.h"
#include "simulation/game/scoring.h"
#include "util/fatal.h"

game_record gc;
inner_state_record inner_state;
arena *current_arena = nullptr;

namespace {

constexpr int LEVEL_TRANSITION_SOUND = 5;

// The play-tick count at which the ship's loss was noticed; the count resumes from it when the
// next ship enters play.
int saved_tics = 0;

const general_settings &general() { return *options.general; }

const level *current_level() { return levels[gc.cur_level]; }

void count_play_tick() {
    level_stats.play_tics++;
    game_stats.play_tics++;
}

void count_wave_cleared() {
    level_stats.waves_cleared++;
    game_stats.waves_cleared++;
}

// Step 5 of the tick: the scoring bookkeeping and the end of a count-up.
void scoring_bookkeeping() {
    // Read once, because set_inner_state below changes it and the choice of the next state depends
    // on the tally that ended.
    const int state = inner_state.state;
    if (state == IS_IN_GAME) {
        scoring_tick();
    } else if ((state == IS_GAME_OVER_TALLY || state == IS_LEVEL_CLEARED_TALLY) &&
               inner_state.tics > TALLY_FADE_TICKS - 1) {
        // A zero result ends the count-up. The bonus is added just once, since the same branch
        // leaves the tally state, and it is in the score before game_over_rules compares it with
        // the high scores.
        if (!stats_count_step()) {
            gc.score += stats_final.bonus;
            set_inner_state(state == IS_GAME_OVER_TALLY ? IS_GAME_OVER : IS_LEVEL_TRANSITION);
        }
    }
}

// The wave timer runs down only here, so it stands still in the other inner states. The tick that
// takes it from 1 to 0 still follows the ordinary rules; the next play tick ends the game.
void in_game_rules() {
    count_play_tick();
    if (gc.wave_timer > 0) {
        gc.wave_timer--;
        // Tested before the foes: if the ship and the last foe go in the same tick, the loss is
        // handled first and the wave is not counted as cleared on that tick.
        if (!ship.alive) {
            saved_tics = inner_state.tics;
            set_inner_state(IS_SHIP_DESTROYED);
        } else if (gc.foes_left == 0) {
            count_wave_cleared();
            time_bonus();
            set_inner_state(IS_WAVE_CLEARED);
        } else {
            foes_release_events();
        }
    } else {
        // Out of time: the ship explodes whatever protects it, and the game is over.
        ship_destroy();
        game_over();
    }
}

void wave_cleared_rules() {
    if (inner_state.tics < WAVE_CLEARED_TICKS)
        return;
    ship_spawn_burst(); // where the ship stands, before it is put back at the centre
    // Cleared before the transition starts, because entities_active() then stops the updates of
    // shots, bombs and laser, and leftovers would wait frozen for the next wave.
    powerups_reset();
    missiles_reset();
    bombs_reset();
    laser_reset();
    ship.pos = {0.f, 0.f};
    sound_play(LEVEL_TRANSITION_SOUND);
    set_inner_state(IS_WAVE_TRANSITION);
}

void wave_transition_rules() {
    const bool last_wave = gc.cur_wave == current_level()->num_waves - 1;
    if (last_wave) {
        if (inner_state.tics >= LAST_WAVE_TRANSITION_TICKS) {
            // Finalized before the tally state is entered, since scoring_bookkeeping steps the
            // count-up and adds stats_final.bonus from there.
            stats_finalize(&level_stats);
            set_inner_state(IS_LEVEL_CLEARED_TALLY);
        }
    } else if (inner_state.tics >= WAVE_TRANSITION_TICKS) {
        gc.cur_wave++;
        GAME_ASSERT(gc.cur_wave < levels[gc.cur_level]->num_waves);
        wave_start();
        set_inner_state(IS_GET_READY);
    }
}

void game_over_rules() {
    if (inner_state.tics < GAME_OVER_TICKS)
        return;
    music_stop();
    if (highscore_qualifies(gc.score)) {
        set_inner_state(IS_HIGH_SCORE_ENTRY);
        enter_high_score_entry();
    } else {
        enter_main_menu();
    }
}

// Step 7 of the tick.
void transition_rules() {
    switch (inner_state.state) {
    case IS_GET_READY:
        // Equality makes this happen once per get-ready: tics starts at 0 and grows by one a tick.
        // A ship still alive from the last wave is placed again for free; otherwise ship_lost
        // takes one from the reserve.
        if (inner_state.tics == SHIP_ARRIVES_TICKS) {
            if (ship.alive)
                ship_spawn();
            else
                ship_lost();
        }
        if (inner_state.tics >= GET_READY_TICKS)
            set_inner_state(IS_IN_GAME);
        break;
    case IS_IN_GAME:
        in_game_rules();
        break;
    case IS_SHIP_DESTROYED:
        if (inner_state.tics >= SHIP_DESTROYED_TICKS) {
            if (gc.lives > 0) {
                ship_lost();
                // Must come before the tics assignment below, as it zeroes the count. A loss
                // noticed at tick 300 resumes at 299, and game_tick raises that to 300 before the
                // rules run again.
                set_inner_state(IS_IN_GAME);
                // The next play tick is the one on which the loss was noticed, so
                // events due then are released rather than lost for good.
                inner_state.tics = saved_tics - 1;
            } else {
                game_over();
            }
        }
        break;
    case IS_WAVE_CLEARED:
        wave_cleared_rules();
        break;
    case IS_WAVE_TRANSITION:
        wave_transition_rules();
        break;
    case IS_GAME_OVER:
        game_over_rules();
        break;
    case IS_LEVEL_TRANSITION:
        if (inner_state.tics >= LEVEL_TRANSITION_TICKS) {
            // Wraps to level 0 after the last level, so the game goes on until it is lost.
            // level_start reads cur_level, so this has to come first.
            gc.cur_level = (gc.cur_level + 1) % NUM_LEVELS;
            set_inner_state(IS_GET_READY);
            level_start();
        }
        break;
    default: // the tallies move on in the scoring step; high-score entry waits
        break;
    }
}

} // namespace

// The level is checked before it indexes levels[]; game_new and level_start use both settings
// without checking them again.
void game_check_start() {
    const int level_index = general().start_level;
    if (level_index < 0 || level_index >= NUM_LEVELS)
        fatal_error("settings: start-level %d is not a level (0 or 1)", level_index);
    const int num_waves = levels[level_index]->num_waves;
    if (general().start_wave < 0 || general().start_wave >= num_waves)
        fatal_error("settings: start-wave %d is not a wave of level %d, which has %d", general().start_wave,
                    level_index, num_waves);
}

void game_new() {
    gc.lives = STARTING_LIVES;
    gc.tics = 0;
    gc.multiplier = 1;
    gc.score = 0;
    // Nothing of the game before: its multiplier clock and combo message
    // would otherwise carry into this game's first ship.
    gc.multiplier_tics = 0;
    gc.combo_display_tics = -1;
    gc.combo_display_count = 0;
    newest_entry = -1;
    gc.cur_level = general().start_level;
    // Sends the first arrival through ship_lost, which takes the first ship out of the reserve:
    // STARTING_LIVES of 2 leaves 1 once it is in play.
    ship.alive = 0;
    gc.wave_timer = 0;
    stats_clear(&game_stats);
    score_log_clear();
    level_start();
    camera_reset();
    water_reset();
    background_reset();
    particles_clear();
    explosions_reset();
    missiles_reset();
    bombs_reset();
    laser_reset();
    foes_reset();
    powerups_reset();
    texts_clear();
    powerup_timers_clear();
    set_inner_state(IS_GET_READY);
    music_start();
}

void level_start() {
    stats_clear(&level_stats);
    // The start wave applies whenever the start level begins, also when the levels have wrapped
    // round to it; other levels begin at wave 0.
    gc.cur_wave = gc.cur_level == general().start_level ? general().start_wave : 0;
    wave_start();
}

void wave_start() {
    const wave *w = current_level()->waves[gc.cur_wave];
    current_arena = w->arena;
    gc.foes_left = w->foe_count;
    gc.wave_timer = WAVE_TICKS;
}

// The count restarts even if the state is unchanged; a caller that wants another count sets it
// afterwards.
void set_inner_state(int state) {
    inner_state.state = state;
    inner_state.tics = 0;
}

void ship_lost() {
    gc.lives--;
    ship_spawn();
    gc.multiplier = 1;
    gc.multiplier_tics = 0;
    gc.combo_display_tics = -1;
    combo_reset();
}

void game_over() {
    music_fade_out();
    stats_finalize(&game_stats);
    set_inner_state(IS_GAME_OVER_TALLY);
}

// A destroyed ship does not stop the others: foes, shots and bombs keep moving in
// IS_SHIP_DESTROYED, which falls under the default.
int entities_active() {
    switch (inner_state.state) {
    case IS_WAVE_TRANSITION:
    case IS_LEVEL_CLEARED_TALLY:
    case IS_LEVEL_TRANSITION:
        return 0;
    case IS_GET_READY:
        return inner_state.tics >= SHIP_ARRIVES_TICKS;
    default:
        return 1;
    }
}

void game_tick() {
    if (inner_state.state != IS_LEVEL_CLEARED_TALLY && inner_state.state != IS_LEVEL_TRANSITION)
        camera_update();

    // After the camera has moved and before the entities update, so the aim point belongs to this
    // tick's view. It runs even while the camera is held still.
    update_aim_point();

    background_update();
    water_update();
    particles_update();
    explosions_update();

    if (entities_active()) {
        ship_update();
        missiles_update();
        bombs_update();
        laser_update();
        foes_update();
    }
    powerups_update();
    texts_update();

    scoring_bookkeeping();

    gc.tics++;
    // Counted before the rules, so they see 1 on a state's first full tick, and a limit of 50 is
    // met on the 50th.
    inner_state.tics++;

    // Runs before the dump test below: the tick that enters play is recorded, the one that leaves
    // it is not.
    transition_rules();

    // Tick records describe play ticks only.
    if (dump_is_on() && inner_state.state == IS_IN_GAME)
        dump_tick();
}

void game_key_pressed(int key) {
    if (key == KEY_ESCAPE || key == KEY_PAUSE) { // Pause is also a pad's Start
        enter_pause();
    } else if (key == KEY_TAB && options.general->serialization) {
        dump_toggle();
    }
}
