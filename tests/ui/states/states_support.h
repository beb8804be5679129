// The front-end test program runs the real game once, through the
// deterministic driver, from a scratch copy of data/ (without a player's
// options or high scores), and drives its menus and states with scripted
// keys, pointer and pad.
#pragma once

#include <functional>
#include <gtest/gtest.h>
#include <string>
#include <vector>

struct menu;
struct menu_item;

// The text of the pause menu's selected row right after start-up.
std::string first_pause_selection();

// A key that goes down and comes up within one pass.
void tap(int key);
// Pad directions set for one pass and cleared in the next: one pad_input each.
void pad_press(int bit);
// A mouse button pressed and released at a window position, in one pass.
void click(int x, int y);
void move_pointer(int x, int y);

// enter_main_menu and the 40 ticks of the intro and one more.
void main_menu_after_intro();
// The item of m with this text, or null.
menu_item *item_named(const menu *m, const std::string &text);
// Presses Down (or Up) until the innermost menu of root selects the row
// with this text; fails the test if it never does.
::testing::AssertionResult select_row(menu *root, const std::string &text);
// Selects the row and presses Return.
::testing::AssertionResult activate_row(menu *root, const std::string &text);
// The texts of a menu's rows in order ("" for separators).
std::vector<std::string> row_texts(const menu *m);

// An RGB frame read back from the window, top row first.
struct frame {
    int width = 0, height = 0;
    std::vector<unsigned char> rgb;
    const unsigned char *at(int x, int y) const {
        return &rgb[(static_cast<size_t>(y) * width + x) * 3];
    }
};
// Clears the window, runs draw, and reads the frame back.
frame draw_frame(const std::function<void()> &draw);
// The same with the current state's draw.
frame draw_current_state();
