// Saving a screenshot: its name by the date and time, never over another
// file, an opaque PNG of the picture, and a failure told, not fatal.
#include "app/screenshot.h"

#include "rendering/gfx/image.h"
#include "test_support.h"

#include <csignal>
#include <cstdio>
#include <filesystem>
#include <sys/resource.h>
#include <sys/stat.h>

namespace {

// Turns calendar numbers into std::tm's own offsets: 2024 and 5 are stored as tm_year 124 and
// tm_mon 4.
std::tm at(int year, int month, int day, int hour, int minute, int second) {
    std::tm t{};
    t.tm_year = year - 1900;
    t.tm_mon = month - 1;
    t.tm_mday = day;
    t.tm_hour = hour;
    t.tm_min = minute;
    t.tm_sec = second;
    // Lets mktime work out whether daylight saving applies; a fixed 0 would move a summer time by
    // an hour in zones that have it.
    t.tm_isdst = -1;
    return t;
}

// A picture with every pixel different, half of it transparent as the
// frame's alpha may be.
image *test_picture(int width, int height) {
    // The caller owns the picture and frees it with image_free.
    image *picture = image_new(width, height);
    for (int y = 0; y < height; y++)
        for (int x = 0; x < width; x++)
            picture->bits[y * width + x] =
                static_cast<uint32_t>(x * 7 | (y * 13) << 8 | ((x + y) & 0xff) << 16) |
                (x < width / 2 ? 0u : 0x40000000u);
    return picture;
}

// The umask belongs to the whole process, so the destructor puts it back even when an ASSERT
// leaves the test early.
struct scoped_umask {
    mode_t before;
    explicit scoped_umask(mode_t mask) : before(umask(mask)) {}
    ~scoped_umask() { umask(before); }
};

} // namespace

// The number after the time is the attempt: 1 adds nothing, 2 adds "-2".
TEST(Screenshot, NamedByTheDateAndTime) {
    EXPECT_EQ(screenshot_file_name(at(2024, 5, 1, 14, 30, 5), 1), "2024-05-01_14-30-05.png");
    EXPECT_EQ(screenshot_file_name(at(2031, 12, 31, 23, 59, 59), 2), "2031-12-31_23-59-59-2.png");
}

TEST(Screenshot, SavedAsAnOpaquePngNeverOverAnotherFile) {
    // Makes the expected permissions independent of the caller's shell: 0666 without 022 is 0644.
    scoped_umask mask(022);
    scratch_dir dir;
    image *picture = test_picture(37, 21);
    std::tm local = at(2024, 5, 1, 14, 30, 5);
    const std::time_t when = std::mktime(&local);
    const std::string folder = dir.file("Pictures/Kelvaris");
    std::string path, why;
    ASSERT_TRUE(screenshot_save(picture, folder, when, &path, &why)) << why;
    EXPECT_EQ(path, folder + "/2024-05-01_14-30-05.png");
    std::string second_path;
    // The same second again, so the first name is taken.
    ASSERT_TRUE(screenshot_save(picture, folder, when, &second_path, &why)) << why;
    EXPECT_EQ(second_path, folder + "/2024-05-01_14-30-05-2.png");
    EXPECT_EQ(std::filesystem::status(path).permissions(),
              std::filesystem::perms(0644)) << "as any new file of the player's";
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder),
                            std::filesystem::directory_iterator()),
              2)
        << "nothing else beside the two pictures";

    image *back = image_make_from_png(path.c_str());
    // The loop below indexes by the fixed size, so another size has to stop the test here.
    ASSERT_EQ(back->width, 37);
    ASSERT_EQ(back->height, 21);
    // Counted, so that a wrong conversion gives one failure and not up to 777.
    int differing = 0;
    for (int i = 0; i < 37 * 21; i++)
        if (back->bits[i] != (picture->bits[i] | 0xff000000u))
            differing++;
    EXPECT_EQ(differing, 0) << "the colours as drawn, every pixel opaque";
    image_free(back);
    image_free(picture);
}

TEST(Screenshot, AFolderThatCannotBeMadeIsTold) {
    scratch_dir dir;
    // A regular file in the parent's place makes creating the folder fail with ENOTDIR.
    write_file(dir.file("Pictures"), "a file where the folder should be");
    image *picture = test_picture(4, 4);
    std::string path, why;
    EXPECT_FALSE(screenshot_save(picture, dir.file("Pictures/Kelvaris"), 0, &path, &why));
    // On failure the path names the folder, not a picture.
    EXPECT_EQ(path, dir.file("Pictures/Kelvaris"));
    EXPECT_EQ(why, "Not a directory");
    image_free(picture);
}

// A disk that fills up midway, played by a limit on the size of files.
TEST(Screenshot, AWriteThatFailsIsToldAndLeavesNoFile) {
    scratch_dir dir;
    image *picture = test_picture(256, 256);
    rlimit before{};
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &before), 0);
    // Passing the size limit raises SIGXFSZ, which by default ends the process; ignored, the write
    // fails with EFBIG instead.
    void (*signal_before)(int) = std::signal(SIGXFSZ, SIG_IGN);
    rlimit small = before;
    // Only the soft limit goes down, so an unprivileged process can raise it again. The PNG has to
    // be larger than these 1000 bytes.
    small.rlim_cur = 1000;
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
    std::string path, why;
    const bool saved = screenshot_save(picture, dir.path, 0, &path, &why);
    // Restored before any check, as the limit would also hold for a test log written to a file.
    setrlimit(RLIMIT_FSIZE, &before);
    std::signal(SIGXFSZ, signal_before);
    EXPECT_FALSE(saved);
    EXPECT_EQ(path, dir.path);
    EXPECT_EQ(why, "File too large");
    EXPECT_TRUE(std::filesystem::is_empty(dir.path)) << "nothing left, not even the file begun";
    image_free(picture);
}
