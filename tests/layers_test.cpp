// The source folders are layers: util, core, audio, simulation, rendering, ui
// and app, bottom to top. The build refuses an include of a higher layer;
// this checks what the build cannot: that nothing at or below the simulation
// includes or calls OpenGL, GLU or SDL (audio may keep SDL's WAV loader).
#include "test_support.h"

#include <filesystem>
#include <regex>
#include <string>
#include <vector>

namespace {

// An include of an OpenGL or SDL header, or a call of a gl*, glu* or SDL_ function.
const std::regex PLATFORM(R"((#\s*include\s*<(GL|SDL)/)|\b(gl|glu)[A-Z]\w*\s*\(|\bSDL_\w+\s*\()");

std::vector<std::string> violations(const std::string &folder, const std::regex &forbidden) {
    std::vector<std::string> found;
    for (const auto &entry : std::filesystem::recursive_directory_iterator(source_path("src/" + folder))) {
        if (!entry.is_regular_file())
            continue;
        const std::string text = read_file(entry.path().string());
        std::smatch m;
        if (std::regex_search(text, m, forbidden))
            found.push_back(entry.path().string() + ": " + m.str());
    }
    return found;
}

} // namespace

TEST(Layers, NothingAtOrBelowTheSimulationTouchesOpenGLOrSDL) {
    for (const char *folder : {"util", "core", "simulation"})
        EXPECT_EQ(violations(folder, PLATFORM), std::vector<std::string>()) << folder;
    // Audio decodes its effects with SDL's WAV loader, and nothing else of SDL or OpenGL.
    const std::regex beyond_wav(
        R"((#\s*include\s*<GL/)|\b(gl|glu)[A-Z]\w*\s*\(|\bSDL_(?!LoadWAV|FreeWAV)\w+\s*\()");
    EXPECT_EQ(violations("audio", beyond_wav), std::vector<std::string>());
}

TEST(Layers, TheCheckFindsAnOpenGLCall) {
    for (const char *text : {"#include <GL/gl.h>\n", "  glPushMatrix();\n", "SDL_ShowCursor(1);\n"})
        EXPECT_TRUE(std::regex_search(std::string(text), PLATFORM)) << text;
    EXPECT_FALSE(std::regex_search(std::string("// a global gl state\nint glare(int);\n"), PLATFORM));
}
