// Shared helpers of the test program.
#include "test_support.h"

#include "app/driver.h"
#include "core/fontdef.h"
#include "rendering/text/font_render.h"
#include "simulation/game/in_game.h"
#include "simulation/game/scoring.h"
#include "util/fatal.h"

#include <GL/glew.h>
#include <SDL.h>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>
#include <unistd.h>

namespace {

// Leaves by exception, so the stack unwinds to the catch in fatal_message_of or no_fatal_error and
// the test program lives on.
[[noreturn]] void throwing_handler(const char *message) {
    throw fatal_exception(message);
}

// Turns true only after the last setup step of gl_test_window has passed, so a call that failed
// halfway is tried again from the start by the next one.
bool window_open = false;
SDL_Window *test_window = nullptr;

// Each case of a driven game starts with no input held or waiting, as the
// game does: a key a case left down (or whose release is still queued) must
// not reach the next case as a key that stays down.
class input_released_per_case : public ::testing::EmptyTestEventListener {
    void OnTestStart(const ::testing::TestInfo &) override { driver_forget_input(); }
};

} // namespace

fatal_catcher::fatal_catcher() {
    fatal_set_handler(throwing_handler);
}
// Clears the handler and does not bring back an earlier one, so the lifetimes of two catchers must
// not overlap: the end of one would disarm the other.
fatal_catcher::~fatal_catcher() {
    fatal_set_handler(nullptr);
}

void free_loaded_font(font_render_info *font) {
    if (font->display_list_base)
        font_release_lists(font);
    fontdef_free_font(font->font);
    delete font;
}

// The first try comes at once, and each later one after a pause: at most 50 tries with 49 pauses,
// about 4.9 seconds plus the time spent in SDL_Init. The status returned is that of the last try.
int sdl_video_init_patiently() {
    constexpr int ATTEMPTS = 50;
    constexpr auto PAUSE = std::chrono::milliseconds(100);
    int status = SDL_Init(SDL_INIT_VIDEO);
    for (int attempt = 1; attempt < ATTEMPTS && status != 0; attempt++) {
        std::this_thread::sleep_for(PAUSE);
        status = SDL_Init(SDL_INIT_VIDEO);
    }
    return status;
}

// A failed ASSERT here records the failure and returns from this function only; the caller runs on
// unless it checks for it.
void gl_test_window() {
    if (window_open)
        return;
    ASSERT_NE(std::getenv("DISPLAY"), nullptr) << "GL tests need an X display (run under xvfb-run)";
    ASSERT_EQ(sdl_video_init_patiently(), 0) << SDL_GetError();
    // GL attributes count only for windows created after they are set.
    SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 1);
    test_window = SDL_CreateWindow("Kelvaris", SDL_WINDOWPOS_UNDEFINED, SDL_WINDOWPOS_UNDEFINED, 800,
                                   600, SDL_WINDOW_OPENGL);
    ASSERT_NE(test_window, nullptr) << SDL_GetError();
    ASSERT_NE(SDL_GL_CreateContext(test_window), nullptr) << SDL_GetError();
    // GLEW looks up its entry points through the current context, which SDL_GL_CreateContext has
    // just made current.
    ASSERT_EQ(glewInit(), static_cast<GLenum>(GLEW_OK));
    glViewport(0, 0, 800, 600);
    window_open = true;
}

unsigned gl_read_pixel(int x, int y) {
    unsigned char rgb[3];
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(x, y, 1, 1, GL_RGB, GL_UNSIGNED_BYTE, rgb);
    // Red 255, green 128 and blue 0 give 0xFF8000.
    return (rgb[0] << 16) | (rgb[1] << 8) | rgb[2];
}

std::string source_path(const std::string &relative) {
    return std::string(KELVARIS_SOURCE_DIR) + "/" + relative;
}

std::string fixture_path(const std::string &relative) {
    return source_path("tests/fixtures/" + relative);
}

scratch_dir::scratch_dir() {
    // mkdtemp overwrites the six X in place, so it needs this writable string and not a literal.
    std::string pattern = std::filesystem::temp_directory_path().string() + "/kelvaris-test-XXXXXX";
    char *made = mkdtemp(pattern.data());
    if (!made)
        throw std::runtime_error("mkdtemp failed");
    path = made;
}

scratch_dir::~scratch_dir() {
    // With an error code remove_all reports a failure there and does not throw out of the
    // destructor.
    std::error_code ignored;
    std::filesystem::remove_all(path, ignored);
}

void write_file(const std::string &path, const std::string &contents) {
    std::ofstream out(path, std::ios::binary);
    out << contents;
}

// A file that can't be opened reads as an empty string, with no error.
std::string read_file(const std::string &path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

driven_game_environment::driven_game_environment(
    driver_mode mode, std::function<void(const std::string &data)> prepare)
    : mode(mode), prepare(std::move(prepare)) {}

driven_game_environment::~driven_game_environment() = default;

void driven_game_environment::SetUp() {
    namespace fs = std::filesystem;
    root = std::make_unique<scratch_dir>();
    fs::copy(source_path("data"), root->file("data"), fs::copy_options::recursive);
    // Changes to the data copy must be made before driver_start runs the game on it.
    if (prepare)
        prepare(root->file("data"));
    // Video is up before the game starts it, so its own SDL_Init finds it running.
    if (mode == DRIVER_WINDOW) {
        ASSERT_EQ(sdl_video_init_patiently(), 0) << SDL_GetError();
    }
    driver_start(root->path.c_str(), nullptr, mode);
    ::testing::UnitTest::GetInstance()->listeners().Append(new input_released_per_case);
}

void driven_game_environment::TearDown() {
    // The game runs on the scratch folder, so it stops before the folder is removed.
    driver_stop();
    root.reset();
}

// The size is the file position after the write, so the writer must leave the file open and
// positioned at its end.
std::vector<uint8_t> written_bytes(void (*write)(FILE *file)) {
    FILE *file = std::tmpfile();
    if (!file) {
        ADD_FAILURE() << "no temporary file";
        return {};
    }
    write(file);
    std::vector<uint8_t> bytes(static_cast<size_t>(std::ftell(file)));
    std::rewind(file);
    EXPECT_EQ(std::fread(bytes.data(), 1, bytes.size(), file), bytes.size());
    std::fclose(file);
    return bytes;
}

scoped_env::scoped_env(const char *n, const char *value) : name(n) {
    const char *old = std::getenv(n);
    had = old != nullptr;
    // Copied before the variable changes, since setenv or unsetenv may invalidate the pointer from
    // getenv; had tells an unset variable from an empty one.
    before = old ? old : "";
    if (value)
        setenv(n, value, 1);
    else
        unsetenv(n);
}

scoped_env::~scoped_env() {
    if (had)
        setenv(name.c_str(), before.c_str(), 1);
    else
        unsetenv(name.c_str());
}

void change_directory(const std::string &dir) {
    if (chdir(dir.c_str()) != 0)
        throw std::runtime_error("chdir " + dir + " failed");
}

std::string current_directory() {
    return std::filesystem::current_path().string();
}

std::string tool_path(const std::string &name) {
    return std::string(KELVARIS_BUILD_DIR) + "/tools/" + name + "/" + name;
}

// The tics must be in ascending order from 0 to until: next waits for its tic, so one already
// passed holds back all after it. Repeats are fine: {3, 3, 5} with until 6 scores two kills on tic
// 3 and one on tic 5, each before that tic's scoring_tick, which runs seven times.
void kills_at(std::initializer_list<int> tics, int until) {
    auto next = tics.begin();
    for (int tic = 0; tic <= until; tic++) {
        inner_state.tics = tic;
        while (next != tics.end() && *next == tic) {
            score_kill({0, 0}, 10);
            ++next;
        }
        scoring_tick();
    }
}
