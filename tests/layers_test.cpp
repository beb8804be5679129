// The source folders are layers: util, core, audio, simulation, rendering, ui
// and app, bottom to top. The build refuses an include of a higher layer;
// this checks what the build cannot: that nothing at or below the simulation
// includes or calls OpenGL, GLU or SDL (audio may keep SDL's WAV loader).
#include "test_support.h"

#include <cctype>
#include <filesystem>
#include <string>
#include <vector>

namespace {

bool word_start(const std::string &text, size_t at) {
    return at == 0 || !(std::isalnum(static_cast<unsigned char>(text[at - 1])) || text[at - 1] == '_');
}

// The first include of an OpenGL header (or an SDL one, unless sdl_header),
// or call of a gl*, glu* or SDL_ function that allowed() does not let
// through, in text; "" when none.
std::string platform_use(const std::string &text, bool (*allowed)(const std::string &name),
                         bool sdl_header = false) {
    for (const char *header : {"<GL/", "<SDL"}) {
        if (sdl_header && header[1] == 'S')
            continue;
        for (size_t at = text.find(header); at != std::string::npos; at = text.find(header, at + 1)) {
            const size_t line = text.rfind('\n', at) + 1;
            if (text.compare(text.find_first_not_of(" \t", line), 1, "#") == 0)
                return text.substr(line, text.find('\n', at) - line);
        }
    }
    for (size_t at = 0; at < text.size(); at++) {
        if (!word_start(text, at))
            continue;
        const bool gl = text.compare(at, 2, "gl") == 0;
        const bool sdl = text.compare(at, 4, "SDL_") == 0;
        if (!gl && !sdl)
            continue;
        size_t end = at;
        while (end < text.size() && (std::isalnum(static_cast<unsigned char>(text[end])) || text[end] == '_'))
            end++;
        const std::string name = text.substr(at, end - at);
        const size_t after = text.find_first_not_of(" \t", end);
        const bool called = after != std::string::npos && text[after] == '(';
        const size_t first = gl ? (name.compare(0, 3, "glu") == 0 ? 3 : 2) : 4;
        const bool platform_name =
            sdl || (name.size() > first && std::isupper(static_cast<unsigned char>(name[first])));
        if (called && platform_name && !(allowed && allowed(name)))
            return name + "(";
        at = end;
    }
    return "";
}

std::vector<std::string> violations(const std::string &folder,
                                    bool (*allowed)(const std::string &name), bool sdl_header) {
    std::vector<std::string> found;
    for (const auto &entry : std::filesystem::recursive_directory_iterator(source_path("src/" + folder))) {
        if (!entry.is_regular_file())
            continue;
        const std::string use = platform_use(read_file(entry.path().string()), allowed, sdl_header);
        if (!use.empty())
            found.push_back(entry.path().string() + ": " + use);
    }
    return found;
}

// Audio decodes its effects with SDL's WAV loader, and nothing else of SDL or OpenGL.
bool wav_loader(const std::string &name) {
    return name == "SDL_LoadWAV" || name == "SDL_FreeWAV";
}

} // namespace

TEST(Layers, NothingAtOrBelowTheSimulationTouchesOpenGLOrSDL) {
    for (const char *folder : {"util", "core", "simulation"})
        EXPECT_EQ(violations(folder, nullptr, false), std::vector<std::string>()) << folder;
    EXPECT_EQ(violations("audio", wav_loader, true), std::vector<std::string>());
}

TEST(Layers, TheCheckFindsIncludesAndCallsAndNothingElse) {
    for (const char *text : {"#include <GL/gl.h>\n", "  #  include <SDL.h>\n", "#include <SDL2/SDL.h>\n", "  glPushMatrix();\n",
                             "x = gluUnProject (a);\n", "SDL_ShowCursor(1);\n"})
        EXPECT_NE(platform_use(text, nullptr), "") << text;
    for (const char *text : {"// a global gl state\nint glare(int);\n", "// uses <GL/gl.h> one day\n",
                             "int n = glyphs(3);\n", "my_glDraw();\n"})
        EXPECT_EQ(platform_use(text, nullptr), "") << text;
    EXPECT_EQ(platform_use("#include <SDL.h>\nSDL_LoadWAV(f);\n", wav_loader, true), "");
    EXPECT_NE(platform_use("#include <GL/gl.h>\n", wav_loader, true), "");
}
