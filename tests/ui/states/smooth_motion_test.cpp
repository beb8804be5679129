// Smooth motion through the real main loop: frames drawn between two ticks
// show the ship between its places at those ticks, a new ship where it
// appears, and a game plays the same ticks with frames between them or not.
#include "states_support.h"

#include "app/driver.h"
#include "core/display.h"
#include "core/game_state.h"
#include "core/keys.h"
#include "core/options.h"
#include "core/settings.h"
#include "rendering/gfx/image.h"
#include "simulation/entities/bomb.h"
#include "simulation/entities/foe.h"
#include "simulation/entities/ship.h"
#include "simulation/fx/background.h"
#include "simulation/fx/bubbles.h"
#include "simulation/fx/explosion.h"
#include "simulation/fx/particle.h"
#include "simulation/game/dump.h"
#include "simulation/game/in_game.h"
#include "test_support.h"
#include "ui/front_end.h"
#include "ui/menu.h"
#include "util/rand.h"

#include <cmath>
#include <vector>

namespace {

struct point {
    double x, y;
    int pixels;
};

struct box {
    int left, top, right, bottom; // pixels of the 800 x 600 window
};

// The middle of the window, where the ship is (away from the HUD in the
// corners and the arena's walls).
constexpr box MIDDLE = {160, 100, 640, 500};

// Mean position of the bright pixels in a box of the frame.
point bright_centre(const image &frame, box b = MIDDLE) {
    point p{0.0, 0.0, 0};
    const int w = frame.width;
    for (int y = b.top; y < b.bottom; y++)
        for (int x = b.left; x < b.right; x++) {
            const auto *rgba = reinterpret_cast<const uint8_t *>(&frame.bits[y * w + x]);
            if (rgba[0] + rgba[1] + rgba[2] > 240) {
                p.x += x;
                p.y += y;
                p.pixels++;
            }
        }
    if (p.pixels) {
        p.x /= p.pixels;
        p.y /= p.pixels;
    }
    return p;
}

// The frame a pass at fraction of the next tick draws through the main loop.
point between(float fraction, box b = MIDDLE) {
    driver_pass_between(fraction);
    return bright_centre(*driver_frame(), b);
}

// The world as the last tick left it, drawn as it is.
point as_it_is(box b = MIDDLE) {
    const frame f = draw_current_state();
    image img{};
    std::vector<uint32_t> bits(static_cast<size_t>(f.width) * f.height);
    for (int y = 0; y < f.height; y++)
        for (int x = 0; x < f.width; x++) {
            const unsigned char *c = f.at(x, y);
            bits[static_cast<size_t>(y) * f.width + x] =
                c[0] | (c[1] << 8) | (c[2] << 16) | 0xff000000u;
        }
    img.width = f.width;
    img.height = f.height;
    img.bits = bits.data();
    return bright_centre(img, b);
}

// Nothing in the arena but the ship: no backdrop, foes, sparks or bursts.
void only_the_ship() {
    foes_reset();
    particles_clear();
    explosions_reset();
    bombs_reset();
}

class SmoothMotion : public ::testing::Test {
  protected:
    void SetUp() override {
        // The boxes measured are the 800 x 600 window's, as the game opens it.
        ASSERT_EQ(screen_width, 800);
        ASSERT_EQ(screen_height, 600);
        options.smooth_motion = 1;
        options.general->background = 0;
        start_game();
        for (int i = 0; i < 100 && inner_state.state != IS_IN_GAME; i++)
            driver_run_ticks(1);
        ASSERT_EQ(inner_state.state, IS_IN_GAME);
        only_the_ship();
        driver_set_drawing(1);
        driver_set_capture(1);
    }
    void TearDown() override {
        driver_set_capture(0);
        driver_set_drawing(0);
        ship.settings->speed = speed;
        options.general->background = 1;
        options.smooth_motion = 0;
        enter_main_menu();
    }
    float speed = ship.settings->speed;
};

} // namespace

TEST_F(SmoothMotion, AFrameHalfwayThroughATickShowsTheShipHalfwayAlong) {
    ship.settings->speed = 1.f; // a whole unit a tick: many pixels to measure
    driver_key_down(KEY_D);
    driver_pass(1);
    driver_key_up(KEY_D);
    only_the_ship();
    const point before = between(0.f); // the tick before
    const point halfway = between(0.5f);
    const point after = as_it_is();    // the last tick
    ASSERT_GT(before.pixels, 20);
    ASSERT_GT(after.pixels, 20);
    ASSERT_GT(after.x - before.x, 30.0) << "the ship did not move far enough to measure";
    // 16 of the tick's 33 ms have passed.
    const double f = 16.0 / 33.0;
    EXPECT_NEAR(halfway.x, before.x + f * (after.x - before.x), 3.0);
    EXPECT_NEAR(halfway.y, before.y + f * (after.y - before.y), 3.0);
}

TEST_F(SmoothMotion, ANewShipAppearsAtItsSpawnPointWithoutAStreak) {
    ship.powerup_ticks[POWERUP_SHIELD] = 0;
    ship.pos = {5.f, 3.f};
    driver_run_ticks(1);
    ship_destroy();
    for (int i = 0; i < 200 && !ship.alive; i++)
        driver_pass(1);
    ASSERT_TRUE(ship.alive);
    only_the_ship();
    const point halfway = between(0.5f);
    const point at_spawn = as_it_is();
    ASSERT_GT(at_spawn.pixels, 20);
    EXPECT_NEAR(halfway.x, at_spawn.x, 1.0);
    EXPECT_NEAR(halfway.y, at_spawn.y, 1.0);
    EXPECT_EQ(halfway.pixels, at_spawn.pixels);
}

namespace {

struct played {
    std::vector<std::vector<uint8_t>> records; // the world after each tick
    int score = 0;
};

// A scripted game from the same start, every frame drawn, with frames
// between the ticks or without.
played play_scripted(bool smooth) {
    options.smooth_motion = smooth ? 1 : 0;
    // As at start-up: a new game leaves some counters, the last ship's place,
    // the last game's explosions, the bubbles (whose rise draws random
    // numbers) and the words of the foes' slots a new foe's kind does not set
    // (they show in the world's record) as they were.
    rand_seed(322419390u);
    for (int i = 0; i < MAX_FOES; i++)
        *foe_slot(i) = foe{};
    bubbles_init();
    gc = game_record{};
    ship_settings *const settings = ship.settings;
    ship = ship_record{};
    ship.settings = settings;
    explosions_reset();
    start_game();
    background_set_angles(0.f, 0.f);
    played game;
    const int keys[] = {KEY_D, KEY_UP, KEY_W, KEY_LEFT, KEY_A, KEY_DOWN, KEY_S, KEY_RIGHT};
    for (int t = 0; t < 240 && current_state != nullptr; t++) {
        if (t % 20 == 0)
            driver_key_down(keys[(t / 20) % 8]);
        if (t % 20 == 15)
            driver_key_up(keys[(t / 20) % 8]);
        if (smooth) {
            driver_pass_between(0.3f);
            driver_pass_between(0.7f);
        }
        driver_pass(1);
        game.records.push_back(written_bytes(dump_record));
    }
    for (int key : keys)
        driver_key_up(key);
    driver_pass(1);
    game.score = gc.score;
    return game;
}

} // namespace

TEST_F(SmoothMotion, AGamePlaysTheSameTicksWithFramesBetweenThemOrWithout) {
    const played without = play_scripted(false);
    const played with = play_scripted(true);
    ASSERT_EQ(with.records.size(), without.records.size());
    for (size_t t = 0; t < with.records.size(); t++) {
        size_t at = 0;
        while (at < with.records[t].size() && at < without.records[t].size() &&
               with.records[t][at] == without.records[t][at])
            at++;
        ASSERT_TRUE(with.records[t] == without.records[t])
            << "the worlds part after tick " << t << " at byte " << at << " of "
            << with.records[t].size() << " and " << without.records[t].size();
    }
    EXPECT_EQ(with.score, without.score);
}

namespace {

// The right end of the highlighted (yellow) row in a band of rows: where
// "Play" ends as the rows slide in.
int yellow_right_end(const image &frame, int top, int bottom) {
    int right = -1;
    for (int y = top; y < bottom; y++)
        for (int x = 0; x < frame.width / 2; x++) {
            const auto *rgba = reinterpret_cast<const uint8_t *>(&frame.bits[y * frame.width + x]);
            if (rgba[0] > 180 && rgba[1] > 180 && rgba[2] < 90 && x > right)
                right = x;
        }
    return right;
}

int play_end_between(float fraction) {
    driver_pass_between(fraction);
    return yellow_right_end(*driver_frame(), 150, 210);
}

} // namespace

TEST(SmoothMenus, RowsSlidingInAreDrawnBetweenTheirPlacesAtTheLastTwoTicks) {
    ASSERT_EQ(screen_width, 800); // the rows' band is the 800 x 600 window's
    options.smooth_motion = 1;
    enter_main_menu();
    // The menu keeps the row an earlier visit selected; "Play" is the one
    // watched, selected as when the game starts.
    menu_select(main_menu, item_named(main_menu, "Play"));
    driver_set_drawing(1);
    driver_set_capture(1);
    // The logo's fade, then the rows slide in from the left, "Play" 10 units
    // a tick: part of the way in after 50 ticks.
    driver_run_ticks(50);
    const int before = play_end_between(0.f);
    const int halfway = play_end_between(0.5f);
    options.smooth_motion = 0;
    driver_pass(1); // the next tick, drawn as it is
    const int after = yellow_right_end(*driver_frame(), 150, 210);
    driver_set_capture(0);
    driver_set_drawing(0);
    ASSERT_GT(before, 0);
    // 10 units a tick on the 800 x 600 screen, the last two ticks and the next.
    EXPECT_NEAR(after - before, 20, 1);
    EXPECT_NEAR(halfway, before + 10 * 16.0 / 33.0, 1.0);
}
