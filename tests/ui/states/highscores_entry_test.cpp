// High-score name entry on the on-screen keyboard, through the real state.
#include "states_support.h"

#include "core/keys.h"
#include "core/display.h"
#include "app/driver.h"
#include "core/game_state.h"
#include "core/options.h"
#include "simulation/game/in_game.h"
#include "ui/front_end.h"
#include "core/highscores.h"
#include "ui/highscores_entry.h"

#include <cstring>

namespace {

// Searches the labels from index 0 and returns the first exact match. A label that no key carries
// fails the test without ending it, and the 0 then returned is still a valid index, that of "A".
int key_labelled(const char *label) {
    for (int i = 0; i < NUM_ENTRY_KEYS; i++)
        if (std::strcmp(high_score_entry_key_label(i), label) == 0)
            return i;
    ADD_FAILURE() << "no key " << label;
    return 0;
}

// Gives the label as a std::string so that EXPECT_EQ compares text; two const char pointers would
// be compared by address.
std::string selected_label() {
    return high_score_entry_key_label(high_score_entry_selected());
}

// A finished game with a score for the fourth row, ended on level 2, wave 3.
class NameEntry : public ::testing::Test {
  protected:
    // The table is reset first so that the row the score will take is known. The score, level and
    // wave are set after start_game and its ticks, just before the entry state reads a finished
    // game. The ASSERT at the end keeps a test body from running in the wrong state.
    void SetUp() override {
        highscores_set_defaults();
        start_game();
        driver_run_ticks(3);
        gc.score = 38750;
        // Level and wave count from 0 here and from 1 in the table, so 1 and 2 are stored as level
        // 2 and wave 3.
        gc.cur_level = 1;
        gc.cur_wave = 2;
        set_inner_state(IS_HIGH_SCORE_ENTRY);
        enter_high_score_entry();
        ASSERT_EQ(current_state, &high_score_entry_state);
    }
    // A test that finished its entry is already back in the main menu, while one that stopped
    // halfway still has to leave the entry state. The defaults are restored because a finished
    // entry changes the shared table.
    void TearDown() override {
        if (current_state != &main_menu_state)
            enter_main_menu();
        highscores_set_defaults();
    }

    // Moves with the arrow keys, one tap each.
    static void arrows(const std::vector<int> &keys) {
        for (int key : keys)
            tap(key);
    }
};

} // namespace

TEST_F(NameEntry, StartsWithDashesAndTheFirstKey) {
    EXPECT_STREQ(high_score_entry_name(), "---");
    EXPECT_EQ(high_score_entry_name_length(), 0);
    EXPECT_EQ(selected_label(), "A");
    tap(KEY_A); // real letters type nothing
    EXPECT_STREQ(high_score_entry_name(), "---");
}

TEST_F(NameEntry, TheKeyboardLayout) {
    // Rows of 12 keys start at x 78, rows of 11 at x 105, 54 units apart.
    EXPECT_FLOAT_EQ(high_score_entry_key_x(key_labelled("A")), 78.f);
    EXPECT_FLOAT_EQ(high_score_entry_key_y(key_labelled("A")), 220.f);
    // "L" is the twelfth key of its row, eleven steps of 54 from 78, so x is 672.
    EXPECT_FLOAT_EQ(high_score_entry_key_x(key_labelled("L")), 78.f + 11 * 54.f);
    EXPECT_FLOAT_EQ(high_score_entry_key_x(key_labelled("M")), 105.f);
    EXPECT_FLOAT_EQ(high_score_entry_key_y(key_labelled("M")), 274.f);
    EXPECT_FLOAT_EQ(high_score_entry_key_x(key_labelled("X")), 78.f);
    // The fourth row lies three steps below the first: 220 + 3 x 54 = 382.
    EXPECT_FLOAT_EQ(high_score_entry_key_y(key_labelled("*")), 382.f);
    EXPECT_FLOAT_EQ(high_score_entry_key_x(key_labelled("*")), 105.f + 10 * 54.f);
    EXPECT_FLOAT_EQ(high_score_entry_key_x(key_labelled("BACK")), 184.f);
    EXPECT_FLOAT_EQ(high_score_entry_key_x(key_labelled("ACCEPT!")), 416.f);
    EXPECT_FLOAT_EQ(high_score_entry_key_y(key_labelled("ACCEPT!")), 436.f);
    // The letter and symbol rows hold 12 + 11 + 12 + 11 = 46 keys, indexes 0 to 45, so the two
    // wide keys follow as 46 and 47.
    EXPECT_EQ(key_labelled("BACK"), 46);
    EXPECT_EQ(key_labelled("ACCEPT!"), 47);
}

// Up and down keep the place within the row: "M", first in its row, leads up to "A". "L" is
// twelfth above a row of eleven, so it leads down to the last key there, "W", which itself leads
// up to the eleventh key, "K".
TEST_F(NameEntry, TheLinksOfTheKeys) {
    struct {
        const char *from;
        int direction;
        const char *to; // "" for no link
    } links[] = {
        {"*", ENTRY_DOWN, ""},
        {"*", ENTRY_RIGHT, ""},
        {"*", ENTRY_UP, ","},
        {"BACK", ENTRY_RIGHT, "ACCEPT!"},
        {"BACK", ENTRY_UP, "2"},
        {"BACK", ENTRY_LEFT, ""},
        {"BACK", ENTRY_DOWN, ""},
        {"ACCEPT!", ENTRY_UP, "8"},
        {"ACCEPT!", ENTRY_LEFT, "BACK"},
        {"ACCEPT!", ENTRY_RIGHT, ""},
        {"0", ENTRY_DOWN, ""},
        {"5", ENTRY_DOWN, ""},
        {"1", ENTRY_DOWN, "BACK"},
        {"4", ENTRY_DOWN, "BACK"},
        {"6", ENTRY_DOWN, "ACCEPT!"},
        {"9", ENTRY_DOWN, "ACCEPT!"},
        {"L", ENTRY_DOWN, "W"},
        {"W", ENTRY_DOWN, ","},
        {"W", ENTRY_UP, "K"},
        {"A", ENTRY_UP, ""},
        {"A", ENTRY_LEFT, ""},
        {"M", ENTRY_UP, "A"},
        {"Q", ENTRY_RIGHT, "R"},
        {"Q", ENTRY_LEFT, "P"},
    };
    for (const auto &l : links) {
        // Adds the starting key and direction to a failure message, since the checks below are
        // shared by the whole table.
        SCOPED_TRACE(std::string(l.from) + " " + std::to_string(l.direction));
        const int to = high_score_entry_link(key_labelled(l.from), l.direction);
        if (*l.to)
            EXPECT_EQ(to, key_labelled(l.to));
        else
            EXPECT_EQ(to, -1);
    }
}

TEST_F(NameEntry, ArrowsFollowTheLinksFromStarAndBack) {
    // From "A" to "*": down three rows, then right to the row's end.
    arrows({KEY_DOWN, KEY_DOWN, KEY_DOWN});
    EXPECT_EQ(selected_label(), "0");
    // Ten steps lead from "0" to "*"; the two extra taps check that the selection stops at the
    // row's end and does not wrap.
    for (int i = 0; i < 12; i++)
        tap(KEY_RIGHT);
    EXPECT_EQ(selected_label(), "*");
    tap(KEY_DOWN);
    EXPECT_EQ(selected_label(), "*");
    // Eight steps left of "*", the eleventh key, is "2", from which down leads to "BACK".
    arrows({KEY_LEFT, KEY_LEFT, KEY_LEFT, KEY_LEFT, KEY_LEFT, KEY_LEFT, KEY_LEFT, KEY_LEFT,
            KEY_DOWN});
    EXPECT_EQ(selected_label(), "BACK");
    tap(KEY_RIGHT);
    EXPECT_EQ(selected_label(), "ACCEPT!");
    tap(KEY_LEFT);
    tap(KEY_UP);
    EXPECT_EQ(selected_label(), "2");
}

TEST_F(NameEntry, ABBackBackXStoresXBDash) {
    tap(KEY_RETURN); // A
    tap(KEY_RIGHT);
    tap(KEY_RETURN); // B
    EXPECT_STREQ(high_score_entry_name(), "AB-");
    arrows({KEY_DOWN, KEY_DOWN, KEY_DOWN, KEY_DOWN}); // N, Y, 1, BACK
    ASSERT_EQ(selected_label(), "BACK");
    tap(KEY_RETURN);
    tap(KEY_RETURN);
    // BACK only lowers the length. The letters stay in the name until they are typed over, so X
    // replaces the A below while the old B remains and is stored as part of "XB-".
    EXPECT_EQ(high_score_entry_name_length(), 0);
    EXPECT_STREQ(high_score_entry_name(), "AB-");
    arrows({KEY_UP, KEY_UP, KEY_LEFT, KEY_LEFT}); // 2, Z, Y, X
    ASSERT_EQ(selected_label(), "X");
    tap(KEY_RETURN);
    EXPECT_STREQ(high_score_entry_name(), "XB-");
    EXPECT_EQ(high_score_entry_name_length(), 1);
    arrows({KEY_DOWN, KEY_RIGHT, KEY_DOWN, KEY_RIGHT}); // 0, 1, BACK, ACCEPT!
    ASSERT_EQ(selected_label(), "ACCEPT!");
    tap(KEY_RETURN);

    EXPECT_EQ(current_state, &main_menu_state);
    // The new score equals one in the default table and goes in above it, at index 3, pushing the
    // old row to index 4.
    EXPECT_EQ(newest_entry, 3);
    EXPECT_STREQ(high_scores[3].name, "XB-");
    EXPECT_EQ(high_scores[3].score, 38750);
    EXPECT_EQ(high_scores[3].level, 2);
    EXPECT_EQ(high_scores[3].wave, 3);
    EXPECT_EQ(high_scores[4].score, 38750); // the old entry of the same score, below the new one
    EXPECT_EQ(high_scores[9].score, 5000);  // 4000 dropped
}

TEST_F(NameEntry, AFourthLetterIsRefused) {
    for (int i = 0; i < 4; i++)
        tap(KEY_RETURN);
    // With three letters the name is full, and another press changes neither the text nor the
    // length.
    EXPECT_STREQ(high_score_entry_name(), "AAA");
    EXPECT_EQ(high_score_entry_name_length(), 3);
}

TEST_F(NameEntry, ThePointerSelectsAndPressesKeys) {
    const int q = key_labelled("Q");
    // A point 25 units inside the key's corner, turned from virtual units into window pixels
    // because the pointer functions take window positions.
    const float cx = high_score_entry_key_x(q) + 25.f, cy = high_score_entry_key_y(q) + 25.f;
    const int wx = static_cast<int>(cx * screen_width / VIRTUAL_WIDTH);
    const int wy = static_cast<int>(cy * screen_height / VIRTUAL_HEIGHT);
    move_pointer(wx, wy);
    EXPECT_EQ(selected_label(), "Q");
    move_pointer(5, 5); // off the keys: the selection stays
    EXPECT_EQ(selected_label(), "Q");
    click(wx, wy);
    EXPECT_STREQ(high_score_entry_name(), "Q--");
    // The gap between two keys is no key.
    EXPECT_EQ(high_score_entry_key_at(
                  static_cast<int>((high_score_entry_key_x(q) + 52.f) * screen_width / 800), wy),
              -1);
}

TEST_F(NameEntry, ThePadMovesAndPresses) {
    pad_press(0); // move right on the default sticks (axis 0 pushed right)
    EXPECT_EQ(selected_label(), "B");
    pad_press(2); // move down
    EXPECT_EQ(selected_label(), "N");
    pad_press(6); // fire right presses
    EXPECT_STREQ(high_score_entry_name(), "N--");
}

// A pad's Start: the name as it stands goes into the table.
TEST_F(NameEntry, PauseFinishesTheEntry) {
    tap(KEY_RETURN); // A
    tap(KEY_RIGHT);
    tap(KEY_RETURN); // B
    tap(KEY_ESCAPE); // nothing: there is no cancel
    ASSERT_EQ(current_state, &high_score_entry_state);
    tap(KEY_PAUSE);
    EXPECT_EQ(current_state, &main_menu_state);
    EXPECT_EQ(newest_entry, 3);
    // The third place was not typed, so its dash is stored as part of the name.
    EXPECT_STREQ(high_scores[3].name, "AB-");
    EXPECT_EQ(high_scores[3].score, 38750);
}

// The entry state runs the game's tick as well, so gc.tics grows by one for each driver tick
// although game_state is not current.
TEST_F(NameEntry, TheFinishedGameKeepsAnimatingBehind) {
    const int tics = gc.tics;
    driver_run_ticks(10);
    EXPECT_EQ(gc.tics, tics + 10);
    EXPECT_EQ(current_state, &high_score_entry_state);
}
