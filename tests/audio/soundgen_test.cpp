// The committed sounds are exactly what the generator makes: running it into
// a scratch folder gives the same bytes, the music included.
#include "test_support.h"

#include <cstdlib>
#include <string>

namespace {

TEST(Soundgen, RegeneratesTheCommittedSoundsByteForByte) {
    SKIP_WITHOUT_TOOLS();
    scratch_dir out;
    // The single quotes keep a path with spaces as one shell word. A failed run ends the test
    // here, before its output is read.
    ASSERT_EQ(std::system(("'" + tool_path("soundgen") + "' '" + out.path + "'").c_str()), 0);
    for (const char *name : {"explosion-1.wav", "explosion-2.wav", "shot-1.wav", "shot-2.wav",
                             "shot-3.wav", "level-transition.wav", "powerup-1.wav", "powerup-2.wav",
                             "menu-selection.wav", "virus.ogg"}) {
        SCOPED_TRACE(name);
        const std::string made = read_file(out.file(name));
        // Two empty strings would compare equal below, so the generated file must hold something
        // first.
        ASSERT_FALSE(made.empty());
        // Comparing inside EXPECT_TRUE keeps the raw audio bytes out of the failure message, which
        // EXPECT_EQ would print.
        EXPECT_TRUE(made == read_file(source_path(std::string("data/") + name)));
    }
}

TEST(Soundgen, RegeneratesTheTestStreams) {
    SKIP_WITHOUT_TOOLS();
    scratch_dir out;
    // With --fixture the streams are compared with the test fixtures, not with the data folder.
    ASSERT_EQ(std::system(("'" + tool_path("soundgen") + "' --fixture '" + out.path + "'").c_str()),
              0);
    for (const char *name : {"short.ogg", "empty.ogg"}) {
        SCOPED_TRACE(name);
        const std::string made = read_file(out.file(name));
        ASSERT_FALSE(made.empty());
        EXPECT_TRUE(made == read_file(fixture_path(std::string("audio/") + name)));
    }
}

} // namespace
