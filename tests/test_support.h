// Shared helpers of the test program: catching fatal errors in-process,
// the one GL window, paths of fixtures and scratch folders.
#pragma once

#include "app/driver.h"

#include <gtest/gtest.h>
#include <cstdint>
#include <cstdio>
#include <functional>
#include <initializer_list>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

// Thrown by the test handler of fatal_error; what() is the message.
struct fatal_exception : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// Installs the throwing fatal handler for the lifetime of the object.
struct fatal_catcher {
    fatal_catcher();
    ~fatal_catcher();
};

// Runs fn and returns the fatal message it ended with; fails the test if it returned normally.
template <typename Fn> std::string fatal_message_of(Fn fn) {
    fatal_catcher catcher;
    try {
        fn();
    } catch (const fatal_exception &e) {
        return e.what();
    }
    ADD_FAILURE() << "expected a fatal error";
    return "";
}

// Runs fn; a fatal error fails the assertion with its message. For tests
// whose point is that something is accepted.
template <typename Fn>::testing::AssertionResult no_fatal_error(Fn fn) {
    fatal_catcher catcher;
    try {
        fn();
    } catch (const fatal_exception &e) {
        return ::testing::AssertionFailure() << "fatal error: " << e.what();
    }
    return ::testing::AssertionSuccess();
}

// Starts SDL's video, trying again for a few seconds while the X server
// refuses the connection (an X server started without -noreset does, while
// it resets after its last client has left). Returns SDL_Init's status.
int sdl_video_init_patiently();

// Opens the shared 800x600 GL window on first use (with GLEW initialised).
void gl_test_window();

// Reads back the colour of one window pixel (origin bottom left) as 0xRRGGBB.
unsigned gl_read_pixel(int x, int y);

struct font_render_info;

// Frees a font the game's loaders made: its display lists if built, its
// glyphs and its record (the atlas stays with the texture table). A test that
// loads the game's fonts again frees its own and puts back the ones it found,
// which the rest of the program still uses.
void free_loaded_font(font_render_info *font);

std::string source_path(const std::string &relative);
std::string fixture_path(const std::string &relative);

// A fresh empty folder under the system's temporary folder, removed on destruction.
struct scratch_dir {
    std::string path;
    scratch_dir();
    ~scratch_dir();
    std::string file(const std::string &name) const { return path + "/" + name; }
};

void write_file(const std::string &path, const std::string &contents);
std::string read_file(const std::string &path);

// For a test program that drives one game for all its cases: a copy of the
// shipped data/ in a scratch folder, which prepare (given the copy's path)
// may change, and the game started on it through the deterministic driver,
// in a window or headless, before the first case and stopped after the last.
class driven_game_environment : public ::testing::Environment {
  public:
    driven_game_environment(driver_mode mode,
                            std::function<void(const std::string &data)> prepare = {});
    ~driven_game_environment() override;
    void SetUp() override;
    void TearDown() override;

  private:
    driver_mode mode;
    std::function<void(const std::string &data)> prepare;
    std::unique_ptr<scratch_dir> root;
};

// The bytes a writer such as a module's dump puts in a file.
std::vector<uint8_t> written_bytes(void (*write)(FILE *file));

// Sets (or, with null, clears) an environment variable for the lifetime of the object.
struct scoped_env {
    scoped_env(const char *name, const char *value);
    ~scoped_env();
    scoped_env(const scoped_env &) = delete;
    scoped_env &operator=(const scoped_env &) = delete;

  private:
    std::string name;
    bool had;
    std::string before;
};

// Runs fn with the working directory changed to dir, then changes back.
template <typename Fn> void in_directory(const std::string &dir, Fn fn);

void change_directory(const std::string &dir);
std::string current_directory();

template <typename Fn> void in_directory(const std::string &dir, Fn fn) {
    const std::string before = current_directory();
    change_directory(dir);
    try {
        fn();
    } catch (...) {
        change_directory(before);
        throw;
    }
    change_directory(before);
}

// Kills of 10 points at the given play tics of a game in play, running the
// scoring's tick on every tic from 0 to until.
void kills_at(std::initializer_list<int> tics, int until);

// Path of a tool built by this build tree: tools/<name>/<name>.
std::string tool_path(const std::string &name);

// A test that runs one of our tools skips in a build tree that builds none
// (the sanitizer build: the tools are checked in the main build).
#define SKIP_WITHOUT_TOOLS()                                                                       \
    do {                                                                                           \
        if (!KELVARIS_TOOLS_BUILT)                                                                 \
            GTEST_SKIP() << "this build tree has no tools";                                        \
    } while (0)
