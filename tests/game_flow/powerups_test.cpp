// Power-ups on the field in the real game: drifting, expiry, pickup with its
// text, the dead ship and a full field.
#include "simulation/entities/powerup.h"
#include "core/settings.h"
#include "simulation/entities/ship.h"
#include "simulation/game/in_game.h"
#include "simulation/game/in_game_text.h"
#include "game_flow_support.h"
#include "play_support.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

namespace {

// The texts on the field in slot order, their lines joined by "|".
std::vector<std::string> field_texts() {
    std::vector<std::string> texts;
    for (const in_game_text &t : in_game_texts) {
        if (!t.used)
            continue;
        std::string joined;
        for (int i = 0; i < t.num_lines; i++)
            joined += (i ? "|" : "") + std::string(t.lines[i]);
        texts.push_back(joined);
    }
    return texts;
}

} // namespace

TEST_F(InPlay, APowerupDriftsSlowlyAndStaysInsideTheWalls) {
    // The ship keeps to whichever spot is farthest from them, so none is collected.
    auto keep_clear = [] {
        const vec2 spots[] = {{-6.f, -5.f}, {6.f, -5.f}, {6.f, 5.f}, {-6.f, 5.f}, {0.f, 0.f}};
        float best = -1.f;
        for (const vec2 &s : spots) {
            float nearest = 1e9f;
            for (int i = 0; i < MAX_POWERUPS; i++)
                if (powerup_slot(i)->active)
                    nearest = std::min(nearest, std::hypot(powerup_slot(i)->pos.x - s.x,
                                                           powerup_slot(i)->pos.y - s.y));
            if (nearest > best) {
                best = nearest;
                ship.pos = s;
            }
        }
    };
    const vec2 spots[] = {{6.5f, 5.5f},  {-6.5f, 5.5f}, {6.5f, 0.f},
                          {-6.5f, -5.f}, {0.f, 5.5f},   {3.f, 2.f}};
    for (const vec2 &spot : spots)
        powerup_spawn(&spot, POWERUP_LASER);
    ASSERT_EQ(active_powerups(), 6);
    for (int i = 0; i < 6; i++) {
        const powerup *p = powerup_slot(i);
        EXPECT_EQ(p->kind, POWERUP_LASER);
        EXPECT_EQ(p->ttl, powerup_settings_table[POWERUP_LASER]->ttl);
        EXPECT_NEAR(std::hypot(p->vel.x, p->vel.y), 0.05f, 1e-6f);
    }
    for (int t = 0; t < 250; t++) {
        keep_clear();
        ticks(1);
        for (int i = 0; i < 6; i++) {
            const powerup *p = powerup_slot(i);
            ASSERT_TRUE(p->active);
            // A wall turns it back before it is 0.4 from the wall's line.
            EXPECT_LT(std::fabs(p->pos.x), 7.f - 0.4f + 0.05f) << i;
            EXPECT_LT(std::fabs(p->pos.y), 6.f - 0.4f + 0.05f) << i;
            EXPECT_NEAR(std::hypot(p->vel.x, p->vel.y), 0.05f, 1e-6f);
        }
    }
}

TEST_F(InPlay, APowerupExpiresWhenItsTimeOnTheFieldIsUp) {
    struct {
        int ttl, lasts;
    } cases[] = {{1, 0}, {2, 1}, {40, 39}};
    powerup_settings *settings = powerup_settings_table[POWERUP_SIDE_CANNON];
    const int saved = settings->ttl;
    for (const auto &c : cases) {
        SCOPED_TRACE(c.ttl);
        powerups_reset();
        settings->ttl = c.ttl;
        const vec2 spot =
            ship.pos; // the ship sits on it, yet a ttl of 1 is gone before it can be taken
        ship.powerup_ticks[POWERUP_SIDE_CANNON] = 0;
        const vec2 away = {-5.f, -4.f};
        powerup_spawn(c.ttl == 1 ? &spot : &away, POWERUP_SIDE_CANNON);
        ticks(c.lasts);
        EXPECT_EQ(active_powerups(), 1);
        ticks(1);
        EXPECT_EQ(active_powerups(), 0);
        EXPECT_EQ(ship.powerup_ticks[POWERUP_SIDE_CANNON], 0);
    }
    settings->ttl = saved;
}

TEST_F(InPlay, TheShipCollectsEveryPowerupItTouchesInSlotOrder) {
    texts_clear();
    ship.pos = {1.f, 1.f};
    ship.powerup_ticks[POWERUP_HOMING_MISSILE] = 12;
    const vec2 near_ship = {1.5f, 1.5f};    // 0.71 away
    const vec2 far_off = {1.6f, 1.5f};      // 0.78 away
    const vec2 out_of_reach = {1.6f, 1.6f}; // 0.85 away
    powerup_spawn(&near_ship, POWERUP_HOMING_MISSILE);
    powerup_spawn(&out_of_reach, POWERUP_SIDE_CANNON);
    powerup_spawn(&far_off, POWERUP_SHIELD);
    ticks(1);
    EXPECT_EQ(ship.powerup_ticks[POWERUP_HOMING_MISSILE], 150); // restarted at its full duration
    EXPECT_EQ(ship.powerup_ticks[POWERUP_SHIELD], 150);
    EXPECT_EQ(ship.powerup_ticks[POWERUP_SIDE_CANNON], 0);
    EXPECT_EQ(active_powerups(), 1);
    EXPECT_TRUE(powerup_slot(1)->active);
    // Each name floats up where it was taken, one word a line.
    EXPECT_EQ(field_texts(), (std::vector<std::string>{"HOMING|MISSILES", "SHIELD"}));
}

TEST_F(InPlay, APowerupIsTakenWithinPoint8OfTheShipAndNotAHairBeyond) {
    // Taken while the squared distance is at most 0.8 squared in single
    // precision (0.640000045): at 0.8 exactly, and not at the next float
    // beyond it.
    struct {
        const char *what;
        vec2 at; // from the ship at the centre
        int taken;
    } cases[] = {
        {"well within reach", {0.5f, -0.5f}, 1},
        {"at 0.8 exactly", {0.8f, 0.f}, 1},
        {"a hair beyond 0.8", {0.8000001f, 0.f}, 0},
        {"beyond 0.8 the other way", {0.f, -0.8000001f}, 0},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        powerups_reset();
        ship.pos = {0.f, 0.f};
        ship.powerup_ticks[POWERUP_SIDE_CANNON] = 0;
        powerup_spawn(&c.at, POWERUP_SIDE_CANNON);
        ticks(1); // taken before it drifts
        EXPECT_EQ(active_powerups(), 1 - c.taken);
        EXPECT_EQ(ship.powerup_ticks[POWERUP_SIDE_CANNON] > 0, c.taken != 0);
    }
}

TEST_F(InPlay, ADeadShipCollectsNothing) {
    drop_shield();
    ship.pos = {2.f, 2.f};
    ship_hit(&ship.pos, 0.1f);
    ASSERT_EQ(ship.alive, 0);
    powerup_spawn(&ship.pos, POWERUP_EXTRA_SHIP);
    const int lives = gc.lives;
    ticks(5);
    EXPECT_EQ(active_powerups(), 1);
    EXPECT_EQ(gc.lives, lives);
}

TEST_F(InPlay, ASeventhPowerupIsLost) {
    ship.pos = {0.f, -5.f};
    for (int kind = 0; kind < 7; kind++) {
        const vec2 spot = {-6.f + 2.f * kind, 3.f};
        powerup_spawn(&spot, kind);
    }
    EXPECT_EQ(active_powerups(), 6);
    for (int i = 0; i < 6; i++)
        EXPECT_EQ(powerup_slot(i)->kind, i);
}

TEST_F(InPlay, PowerupsKeepDriftingBetweenWaves) {
    const vec2 spot = {4.f, 4.f};
    powerup_spawn(&spot, POWERUP_POWER_SHOTS);
    gc.foes_left = 0;
    ASSERT_TRUE(run_until_state(IS_WAVE_CLEARED, 5));
    const vec2 before = powerup_slot(0)->pos;
    ticks(1);
    EXPECT_FALSE(near(powerup_slot(0)->pos, before, 0.f));
    // The wave's end clears the field.
    ASSERT_TRUE(run_until_state(IS_WAVE_TRANSITION, 60));
    EXPECT_EQ(active_powerups(), 0);
}
