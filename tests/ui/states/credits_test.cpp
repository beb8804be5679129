// The credits state: the rows sliding in and the ways out.
#include "states_support.h"

#include "core/keys.h"
#include "app/driver.h"
#include "core/game_state.h"
#include "simulation/game/in_game.h"
#include "ui/credits.h"
#include "ui/front_end.h"


// Checks the credits screen by its text, its motion and its exits. Positions are functions of a
// row and a tick count, so the tests step the driver and feed credits_elapsed_ticks() back into
// them. The current state is shared between tests, so each one that needs the screen enters it
// anew.
TEST(Credits, FourRowsWithTheirRoles) {
    ASSERT_EQ(credits_row_count(), 4);
    const char *roles[4] = {"Project Management, Design", "Programming, Design, Graphics, Sounds",
                            "Design, Graphics", "Music"};
    for (int k = 0; k < 4; k++) {
        EXPECT_STREQ(credits_row_roles(k), roles[k]) << k;
        EXPECT_GT(std::string(credits_row_name(k)).size(), 0u) << k;
    }
}

TEST(Credits, TheRowsArriveOneAfterAnother) {
    enter_credits();
    ASSERT_EQ(current_state, &credits_state);
    EXPECT_EQ(current_arena, nullptr);
    EXPECT_EQ(credits_elapsed_ticks(), 0);
    // On the first frame every text is off screen to the left.
    for (int k = 0; k < 4; k++) {
        EXPECT_EQ(credits_name_x(k, 0), 20 - 800 - 600 * k) << k;
        EXPECT_LT(credits_roles_x(k, 0), -800) << k;
    }
    // Texts move 20 units a tick: row 0's name starts at -780, so 39 ticks bring it to 0 and the
    // 40th to its resting 20.
    driver_run_ticks(39);
    EXPECT_EQ(credits_name_x(0, credits_elapsed_ticks()), 0);
    driver_run_ticks(1);
    EXPECT_EQ(credits_elapsed_ticks(), 40);
    EXPECT_EQ(credits_name_x(0, credits_elapsed_ticks()), 20);
    EXPECT_EQ(credits_roles_x(0, credits_elapsed_ticks()), 60 - 300);
    // Each row starts 600 further left, 30 ticks later, and roles trail names by 300, 15 ticks:
    // row 3's roles rest at tick 40 + 90 + 15 = 145.
    driver_run_ticks(104);
    EXPECT_EQ(credits_roles_x(3, credits_elapsed_ticks()), 40);
    driver_run_ticks(1);
    EXPECT_EQ(credits_elapsed_ticks(), 145);
    EXPECT_EQ(credits_roles_x(3, credits_elapsed_ticks()), 60);
    EXPECT_EQ(credits_name_x(3, credits_elapsed_ticks()), 20);
    driver_run_ticks(100); // and they stay
    EXPECT_EQ(credits_roles_x(3, credits_elapsed_ticks()), 60);
    EXPECT_EQ(credits_name_x(1, credits_elapsed_ticks()), 20);
    EXPECT_EQ(current_state, &credits_state);
}

TEST(Credits, MotionStaysAndAnyButtonKeyOrPadLeaves) {
    enter_credits();
    move_pointer(100, 100);
    EXPECT_EQ(current_state, &credits_state);
    click(100, 100);
    EXPECT_EQ(current_state, &main_menu_state);

    // The click has already left the credits, so each further way out needs a fresh entry.
    enter_credits();
    tap(KEY_Q);
    EXPECT_EQ(current_state, &main_menu_state);

    enter_credits();
    pad_press(12);
    EXPECT_EQ(current_state, &main_menu_state);
}

TEST(Credits, ReachedFromTheMainMenu) {
    main_menu_after_intro();
    ASSERT_TRUE(activate_row(main_menu, "Credits"));
    EXPECT_EQ(current_state, &credits_state);
    // Unlike a direct enter_credits(), which leaves the count at 0, choosing the row has already
    // run one credits tick.
    EXPECT_EQ(credits_elapsed_ticks(), 1);
    enter_main_menu();
}
