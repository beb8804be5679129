// The display modes on offer, the size an options record asks for, and the
// virtual screen's place in windows of every shape.
#include "core/display.h"

#include "core/options.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

std::string text_of(const std::vector<display_size> &modes) {
    std::string text;
    for (display_size m : modes)
        text += std::to_string(m.width) + "x" + std::to_string(m.height) + " ";
    return text;
}

options_record asking_for(int resolution, int width, int height) {
    options_record r{};
    options_set_defaults(&r);
    r.resolution = resolution;
    r.mode_width = width;
    r.mode_height = height;
    return r;
}

// A screen as SDL lists it on a 1920 x 1080 desktop: largest first, a repeat,
// one mode too small to play in.
const std::vector<display_size> WIDE_SCREEN = {{1920, 1080}, {1600, 900}, {1280, 720}, {1024, 768},
                                               {1280, 720},  {800, 600},  {720, 480},  {320, 240}};

struct screen_guard {
    ~screen_guard() {
        display_set_screen({}, {0, 0});
        screen_width = screen_height = 0;
    }
};

} // namespace

TEST(Display, TheClassicModesAndTheScreensOwnSortedOnce) {
    screen_guard guard;
    display_set_screen({}, {0, 0});
    EXPECT_EQ(text_of(display_modes()), "640x480 800x600 1024x768 ");
    display_set_screen(WIDE_SCREEN, {1920, 1080});
    EXPECT_EQ(text_of(display_modes()),
              "640x480 720x480 800x600 1024x768 1280x720 1600x900 1920x1080 ");
    EXPECT_EQ(display_desktop_size(), (display_size{1920, 1080}));
}

TEST(Display, TheSizeAnOptionsRecordAsksFor) {
    screen_guard guard;
    struct {
        const char *what;
        int resolution, width, height;
        display_size with_screen, headless;
    } cases[] = {
        {"a classic resolution, whatever the mode keys say",
         2,
         1920,
         1080,
         {1024, 768},
         {1024, 768}},
        {"the first classic resolution", 0, 0, 0, {640, 480}, {640, 480}},
        {"a mode the screen offers", -1, 1600, 900, {1600, 900}, {800, 600}},
        {"a new player's file: the desktop's size", -1, 0, 0, {1920, 1080}, {800, 600}},
        {"a mode the screen no longer offers", -1, 2560, 1440, {1920, 1080}, {800, 600}},
        {"a classic size named as a screen mode", -1, 640, 480, {640, 480}, {640, 480}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        const options_record r = asking_for(c.resolution, c.width, c.height);
        display_set_screen({}, {0, 0});
        EXPECT_EQ(display_size_of(&r), c.headless);
        display_set_screen(WIDE_SCREEN, {1920, 1080});
        EXPECT_EQ(display_size_of(&r), c.with_screen);
    }
}

TEST(Display, ChoosingASizeKeepsClassicResolutionsAsTheyWere) {
    options_record r = asking_for(1, 0, 0);
    display_choose(&r, {1024, 768});
    EXPECT_EQ(r.resolution, 2);
    EXPECT_EQ(r.mode_width, 1024);
    EXPECT_EQ(r.mode_height, 768);
    display_choose(&r, {1280, 720});
    EXPECT_EQ(r.resolution, -1);
    EXPECT_EQ(r.mode_width, 1280);
    EXPECT_EQ(r.mode_height, 720);
}

// The 3-D view keeps its 45 degrees up and down and shows more at the sides
// of a wide screen; on a screen narrower than 4:3 it opens up and down
// instead, to show as much across as 4:3 does.
TEST(Display, FieldOfView) {
    screen_guard guard;
    struct {
        int width, height;
        double degrees;
    } cases[] = {{800, 600, 45.0},
                 {1920, 1080, 45.0},
                 {640, 480, 45.0},
                 {1280, 1024, 47.67},
                 {600, 800, 72.73}};
    for (const auto &c : cases) {
        screen_width = c.width;
        screen_height = c.height;
        EXPECT_NEAR(display_field_of_view(), c.degrees, 0.01) << c.width << "x" << c.height;
    }
}

// The 800 x 600 screen is scaled to the window's height (or width, when
// narrower than 4:3) and centred: the pointer finds it there.
TEST(Display, PointerOnTheCentredVirtualScreen) {
    screen_guard guard;
    struct {
        int width, height;
        int window_x, window_y;
        float virtual_x, virtual_y;
        float units_width, units_height;
    } cases[] = {
        {800, 600, 400, 300, 400.f, 300.f, 800.f, 600.f},
        {1024, 768, 512, 0, 400.f, 0.f, 800.f, 600.f},
        {1920, 1080, 240, 0, 0.f, 0.f, 1066.67f, 600.f},
        {1920, 1080, 1680, 1080, 800.f, 600.f, 1066.67f, 600.f},
        {1920, 1080, 0, 540, -133.33f, 300.f, 1066.67f, 600.f},
        {1280, 720, 640, 360, 400.f, 300.f, 1066.67f, 600.f},
        {1280, 1024, 0, 0, 0.f, -20.f, 800.f, 640.f},
        {1280, 1024, 1280, 1004, 800.f, 607.5f, 800.f, 640.f},
    };
    for (const auto &c : cases) {
        screen_width = c.width;
        screen_height = c.height;
        SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height));
        EXPECT_NEAR(display_virtual_x(c.window_x), c.virtual_x, 0.01);
        EXPECT_NEAR(display_virtual_y(c.window_y), c.virtual_y, 0.01);
        EXPECT_NEAR(display_units_width(), c.units_width, 0.01);
        EXPECT_NEAR(display_units_height(), c.units_height, 0.01);
    }
}

// A picture drawn at one size and scaled onto a display of another keeps
// its shape: bars beside a narrower one, above and below a wider one.
TEST(Display, LetterboxKeepsTheShape) {
    struct {
        display_size content, area;
        display_rect expected;
    } cases[] = {
        {{800, 600}, {1920, 1080}, {240, 0, 1440, 1080}},
        {{1280, 720}, {1920, 1080}, {0, 0, 1920, 1080}},
        {{1920, 1080}, {1024, 768}, {0, 96, 1024, 576}},
        {{1024, 768}, {1024, 768}, {0, 0, 1024, 768}},
        {{640, 480}, {1280, 1024}, {0, 32, 1280, 960}},
        {{1366, 768}, {1920, 1080}, {0, 0, 1920, 1079}},
    };
    for (const auto &c : cases) {
        const display_rect r = display_letterbox(c.content, c.area);
        EXPECT_EQ(std::vector<int>({r.x, r.y, r.width, r.height}),
                  std::vector<int>({c.expected.x, c.expected.y, c.expected.width, c.expected.height}))
            << c.content.width << "x" << c.content.height << " on " << c.area.width << "x"
            << c.area.height;
    }
}

// A window never opens larger than the work area can show with its frame.
TEST(Display, AWindowFitsTheWorkAreaWithItsFrame) {
    const display_size minimum = {320, 240};
    struct {
        const char *what;
        display_size wanted, area;
        display_borders borders;
        display_size expected;
    } cases[] = {
        {"the desktop's size under a title bar", {1920, 1080}, {1920, 1080}, {21, 1, 1, 1}, {1918, 1058}},
        {"a work area less a panel", {1920, 1080}, {1920, 1040}, {21, 1, 1, 1}, {1918, 1018}},
        {"a window that fits stays", {1280, 720}, {1920, 1040}, {21, 1, 1, 1}, {1280, 720}},
        {"too tall only", {1000, 1100}, {1920, 1080}, {0, 0, 0, 0}, {1000, 1080}},
        {"never below the smallest", {1280, 720}, {300, 200}, {21, 1, 1, 1}, {320, 240}},
        {"no desktop known (headless)", {1280, 720}, {0, 0}, {0, 0, 0, 0}, {1280, 720}},
    };
    for (const auto &c : cases)
        EXPECT_EQ(display_fit_window(c.wanted, c.area, c.borders, minimum), c.expected) << c.what;
}

// The window's size: the one the options keep; from a file that has none,
// its resolution's, and for a new player's full screen at the desktop's
// own size, 1024 x 768.
TEST(Display, TheSizeTheWindowOpensAt) {
    screen_guard guard;
    display_set_screen(WIDE_SCREEN, {1920, 1080});
    options_record r = asking_for(0, 0, 0);
    EXPECT_EQ(display_window_size(&r), (display_size{640, 480}));
    r = asking_for(-1, 1280, 720);
    EXPECT_EQ(display_window_size(&r), (display_size{1280, 720}));
    r = asking_for(-1, 0, 0);
    EXPECT_EQ(display_window_size(&r), (display_size{1024, 768}));
    r.window_width = 1200;
    r.window_height = 900;
    EXPECT_EQ(display_window_size(&r), (display_size{1200, 900}));
    EXPECT_EQ(display_size_of(&r), (display_size{1920, 1080})) << "the full screen's own size stays";
}
