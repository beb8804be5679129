// The game in play that the ship and weapon tests start from.
#include "play_support.h"

#include "core/keys.h"
#include "app/driver.h"
#include "core/options.h"
#include "audio/audio.h"
#include "simulation/entities/bomb.h"
#include "simulation/entities/laser.h"
#include "simulation/entities/missile.h"
#include "simulation/entities/powerup.h"
#include "core/settings.h"
#include "simulation/game/in_game.h"
#include "game_flow_support.h"

#include <AL/al.h>

namespace {

// release_all_keys walks this list, so a test that holds a key not listed here has to release it
// itself.
constexpr int KEYS[] = {KEY_W, KEY_A, KEY_S, KEY_D, KEY_UP, KEY_DOWN, KEY_LEFT, KEY_RIGHT};

void switches_off() {
    options.general->all_powerups = 0;
    options.general->god_mode = 0;
}

} // namespace

// Keys are let go and one pass is run before new_game, so no key held earlier steers the fresh
// ship. If play is not reached within 100 ticks, the fatal assertion makes gtest skip the test's
// body.
void InPlay::SetUp() {
    release_all_keys();
    ticks(1);
    switches_off();
    new_game();
    ASSERT_TRUE(run_until_state(IS_IN_GAME, 100));
}

void InPlay::TearDown() {
    release_all_keys();
    ticks(1);
    switches_off();
}

void hold(int key) {
    driver_key_down(key);
}
void release(int key) {
    driver_key_up(key);
}

void release_all_keys() {
    for (int key : KEYS)
        driver_key_up(key);
}

void ticks(int count) {
    driver_run_ticks(count);
}

// Homing missiles sit in the same pool as the shots, so they are left out by their kind.
int active_shots() {
    int count = 0;
    for (int i = 0; i < MAX_MISSILES; i++)
        count += missile_slot(i)->active && missile_slot(i)->kind != MISSILE_HOMING;
    return count;
}

int active_bombs() {
    int count = 0;
    for (int i = 0; i < MAX_BOMBS; i++)
        count += bomb_slot(i)->active;
    return count;
}

int active_powerups() {
    int count = 0;
    for (int i = 0; i < MAX_POWERUPS; i++)
        count += powerup_slot(i)->active;
    return count;
}

int active_laser_beams() {
    int count = 0;
    for (int i = 0; i < MAX_LASER_BEAMS; i++)
        count += laser_slot(i)->active;
    return count;
}

// Rewinding, unlike stopping, returns a source to AL_INITIAL; after a plain stop sound_started
// would still report a start.
void reset_sounds() {
    for (int id = 0; id < NUM_SOUNDS; id++)
        for (int i = 0; sound_source_name(id, i) != 0; i++)
            alSourceRewind(sound_source_name(id, i));
}

bool sound_started(int id) {
    for (int i = 0; sound_source_name(id, i) != 0; i++) {
        ALint state = 0;
        alGetSourcei(sound_source_name(id, i), AL_SOURCE_STATE, &state);
        // A played source leaves AL_INITIAL and ends in AL_STOPPED, so either state proves a start
        // since the last rewind.
        if (state == AL_PLAYING || state == AL_STOPPED)
            return true;
    }
    return false;
}

::testing::AssertionResult near(vec2 actual, vec2 expected, float tolerance) {
    // The axes are compared separately and the limit is included, so a tolerance of 0 asks for
    // exact equality.
    if (std::fabs(actual.x - expected.x) <= tolerance &&
        std::fabs(actual.y - expected.y) <= tolerance)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure()
           << "(" << actual.x << ", " << actual.y << ") is not within " << tolerance << " of ("
           << expected.x << ", " << expected.y << ")";
}
