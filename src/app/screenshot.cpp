// Screenshots: the frame read back on the main thread (one copy of the
// pixels, which the swap would wait for anyway), its rows turned the right
// way up, encoded and written by a writer thread; the notice drawn over the
// frames that follow.
#include "app/screenshot.h"

#include "core/display.h"
#include "core/font.h"
#include "core/pictures_folder.h"
#include "core/platform.h"
#include "rendering/gfx/display_draw.h"
#include "rendering/gfx/image.h"
#include "rendering/text/font_render.h"

#include <GL/gl.h>
#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <filesystem>
#include <thread>
#include <unistd.h>

namespace {

constexpr const char *GAME_FOLDER = "Kelvaris";
constexpr const char *SAVED_TEXT = "Screenshot saved";
constexpr const char *FAILED_TEXT = "Screenshot not saved: ";
// Another screenshot within the same second takes the next free number.
constexpr int MAX_ATTEMPTS = 100;
constexpr char PARTIAL_NAME[] = ".screenshot-XXXXXX";
constexpr mode_t PICTURE_MODE = 0666; // less the player's umask, as any new file
constexpr int WRITER_NICENESS = 10;
constexpr uint32_t NOTICE_MS = 2000;
constexpr float NOTICE_SCALE = 1.f;
// The notice's baseline above the window's bottom edge, in virtual units.
constexpr float NOTICE_RAISE = 24.f;
// How far the letters reach above and below the baseline, in the font's sizes.
constexpr float ASCENT = 0.8f, DESCENT = 0.25f;
// The dark band behind it: its margin around the text (virtual units) and its opacity.
constexpr float NOTICE_MARGIN = 8.f;
constexpr float NOTICE_BAND_ALPHA = 0.6f;

bool requested = false;
// A new picture's permissions: as any new file's, by the player's umask
// (read on the main thread, before the writer thread exists).
mode_t picture_mode = 0644;

// The picture being written and, once written is set, how it went.
std::thread writer;
std::atomic<bool> written{false};
bool written_ok = false;
std::string written_path, written_why;

std::string notice;
uint32_t notice_until = 0;

void post_notice(const std::string &text) {
    notice = text;
    notice_until = platform_ticks_ms() + NOTICE_MS;
}

// Collects the writer's result: the notice, and a failure on standard error.
void take_result() {
    writer.join();
    written = false;
    if (!written_ok) {
        std::fprintf(stderr, "kelvaris: cannot save the screenshot %s: %s\n", written_path.c_str(),
                     written_why.c_str());
        post_notice(FAILED_TEXT + written_why);
    } else {
        post_notice(SAVED_TEXT);
    }
}

// OpenGL's rows run bottom up; the file's top down.
void turn_upright(image *picture) {
    const size_t width = static_cast<size_t>(picture->width);
    for (int y = 0; y < picture->height / 2; y++)
        std::swap_ranges(&picture->bits[y * width], &picture->bits[(y + 1) * width],
                         &picture->bits[(picture->height - 1 - y) * width]);
}

void write_picture(image *picture, std::time_t when) {
    // Encoding takes a few hundred milliseconds of a processor: the game's
    // own threads (and the software renderer's) go first.
    setpriority(PRIO_PROCESS, static_cast<id_t>(gettid()), WRITER_NICENESS);
    turn_upright(picture);
    const std::string folder = pictures_folder();
    if (folder.empty()) {
        written_ok = false;
        written_path = GAME_FOLDER;
        written_why = "no home folder (HOME is not set)";
    } else {
        written_ok =
            screenshot_save(picture, folder + "/" + GAME_FOLDER, when, &written_path, &written_why);
    }
    image_free(picture);
    written.store(true, std::memory_order_release);
}

void capture() {
    if (writer.joinable())
        take_result(); // one picture at a time: the last one finishes first
    const mode_t mask = umask(0);
    umask(mask);
    picture_mode = PICTURE_MODE & ~mask;
    image *picture = image_new(screen_width, screen_height);
    glPixelStorei(GL_PACK_ALIGNMENT, 4);
    glReadPixels(0, 0, screen_width, screen_height, GL_RGBA, GL_UNSIGNED_BYTE, picture->bits);
    writer = std::thread(write_picture, picture, std::time(nullptr));
}

// The notice at the middle of the window's bottom edge, on a dark band so
// that it reads over whatever lies there.
void draw_notice() {
    if (!font_small)
        return;
    const float width =
        NOTICE_SCALE * static_cast<float>(font_text_width(font_small, "%s", notice.c_str()));
    const float x = (display_units_width() - width) / 2.f;
    const float size = NOTICE_SCALE * static_cast<float>(font_small->size);
    const float pen = display_units_height() - NOTICE_RAISE; // the text's baseline
    glPushAttrib(GL_ENABLE_BIT | GL_CURRENT_BIT | GL_VIEWPORT_BIT | GL_COLOR_BUFFER_BIT);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_STENCIL_TEST);
    glDisable(GL_SCISSOR_TEST);
    glDisable(GL_TEXTURE_2D);
    glDisable(GL_LIGHTING);
    glViewport(0, 0, screen_width, screen_height);
    display_push_window_screen();
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glColor4f(0.f, 0.f, 0.f, NOTICE_BAND_ALPHA);
    glRectf(x - NOTICE_MARGIN, pen - size * ASCENT - NOTICE_MARGIN, x + width + NOTICE_MARGIN,
            pen + size * DESCENT + NOTICE_MARGIN);
    glColor3f(1.f, 1.f, 1.f);
    font_draw_text(font_small, static_cast<int>(x), static_cast<int>(pen), NOTICE_SCALE, "%s",
                   notice.c_str());
    display_pop_virtual_screen();
    glPopAttrib();
}

} // namespace

void screenshot_request() {
    requested = true;
}

void screenshot_before_swap() {
    if (requested) {
        requested = false;
        capture();
    }
    if (writer.joinable() && written.load(std::memory_order_acquire))
        take_result();
    if (!notice.empty() && static_cast<int32_t>(platform_ticks_ms() - notice_until) >= 0)
        notice.clear();
    if (!notice.empty())
        draw_notice();
}

void screenshot_finish() {
    if (writer.joinable())
        take_result();
}

std::string screenshot_notice() {
    return notice;
}

std::string screenshot_file_name(const std::tm &local, int attempt) {
    char name[64];
    const size_t length = std::strftime(name, sizeof name, "%Y-%m-%d_%H-%M-%S", &local);
    std::string file(name, length);
    if (attempt > 1)
        file += "-" + std::to_string(attempt);
    return file + ".png";
}

bool screenshot_save(const image *picture, const std::string &folder, std::time_t when,
                     std::string *path, std::string *why) {
    std::error_code made;
    std::filesystem::create_directories(folder, made);
    if (made) {
        *path = folder;
        *why = made.message();
        return false;
    }
    // Written whole under a hidden name first, then given its own: a
    // picture never shows half-written to anything that watches the folder.
    std::string partial = folder + "/" + PARTIAL_NAME;
    const int fd = mkstemp(partial.data());
    if (fd < 0) {
        *path = folder;
        *why = std::strerror(errno);
        return false;
    }
    fchmod(fd, picture_mode);
    FILE *file = fdopen(fd, "wb");
    errno = 0;
    const bool encoded = file && image_write_png_opaque(picture, file);
    int error = encoded ? 0 : (errno ? errno : EIO);
    if (file ? std::fclose(file) != 0 : close(fd) != 0)
        error = error ? error : (errno ? errno : EIO);
    *path = folder;
    if (!error) {
        // A name is taken only if no file has it: link() never replaces one.
        std::tm local{};
        localtime_r(&when, &local);
        error = EEXIST;
        for (int attempt = 1; attempt <= MAX_ATTEMPTS && error == EEXIST; attempt++) {
            *path = folder + "/" + screenshot_file_name(local, attempt);
            error = link(partial.c_str(), path->c_str()) == 0 ? 0 : errno;
        }
    }
    unlink(partial.c_str());
    if (error) {
        *why = std::strerror(error);
        return false;
    }
    return true;
}
