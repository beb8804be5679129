// F12's screenshot of the game in its window: the frame as it was drawn,
// at the screen's size, in the pictures folder's Kelvaris/; the notice that
// follows never shows in a screenshot; a folder that cannot be written is
// told on the screen and on standard error, and the game goes on.
#include "states_support.h"

#include "app/driver.h"
#include "app/screenshot.h"
#include "core/display.h"
#include "core/game_state.h"
#include "ui/front_end.h"
#include "rendering/gfx/image.h"
#include "test_support.h"

#include <filesystem>

namespace fs = std::filesystem;

namespace {

// The frame of one drawn pass, and the screenshot taken of it.
struct shot {
    image *frame = nullptr;
    image *picture = nullptr;
    ~shot() {
        image_free(frame);
        image_free(picture);
    }
};

// Takes a screenshot of the next pass into the pictures folder of home;
// returns the files there afterwards (in no particular order).
std::vector<fs::path> take_screenshot(const std::string &home) {
    scoped_env home_env("HOME", home.c_str());
    scoped_env config_env("XDG_CONFIG_HOME", nullptr);
    driver_set_drawing(1);
    driver_set_capture(1);
    screenshot_request();
    driver_pass(1);
    screenshot_finish();
    driver_set_capture(0);
    driver_set_drawing(0);
    std::vector<fs::path> files;
    if (fs::is_directory(home + "/Pictures/Kelvaris"))
        for (const auto &entry : fs::directory_iterator(home + "/Pictures/Kelvaris"))
            files.push_back(entry.path());
    return files;
}

// Pixels whose colour differs between the driver's frame (RGBA as read)
// and the screenshot.
int differing_pixels(const image *frame, const image *picture) {
    int differing = 0;
    for (int i = 0; i < frame->width * frame->height; i++)
        if ((frame->bits[i] & 0xffffffu) != (picture->bits[i] & 0xffffffu))
            differing++;
    return differing;
}

} // namespace

TEST(ScreenshotCapture, TheFrameAsDrawnAtTheScreensSize) {
    main_menu_after_intro();
    driver_run_ticks(30);
    scratch_dir home;
    std::vector<fs::path> files = take_screenshot(home.path);
    ASSERT_EQ(files.size(), 1u);
    EXPECT_EQ(screenshot_notice(), "Screenshot saved");
    image *picture = image_make_from_png(files[0].c_str());
    ASSERT_EQ(picture->width, screen_width);
    ASSERT_EQ(picture->height, screen_height);
    EXPECT_EQ(differing_pixels(driver_frame(), picture), 0);
    image_free(picture);

    // With the notice showing, the next screenshot is the frame alone again.
    const fs::path first = files[0];
    files = take_screenshot(home.path);
    ASSERT_EQ(files.size(), 2u);
    picture = image_make_from_png((files[0] == first ? files[1] : files[0]).c_str());
    EXPECT_EQ(differing_pixels(driver_frame(), picture), 0);
    image_free(picture);
    EXPECT_EQ(current_state, &main_menu_state);
}

TEST(ScreenshotCapture, AFolderThatCannotBeWrittenIsToldAndTheGameGoesOn) {
    main_menu_after_intro();
    scratch_dir home;
    write_file(home.file("Pictures"), "a file where the folder should be");
    ::testing::internal::CaptureStderr();
    const std::vector<fs::path> files = take_screenshot(home.path);
    const std::string errors = ::testing::internal::GetCapturedStderr();
    EXPECT_TRUE(files.empty());
    EXPECT_EQ(screenshot_notice(), "Screenshot not saved: Not a directory");
    EXPECT_EQ(errors, "kelvaris: cannot save the screenshot " + home.file("Pictures/Kelvaris") +
                          ": Not a directory\n");
    EXPECT_EQ(current_state, &main_menu_state);
    driver_run_ticks(5);
}
