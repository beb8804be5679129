// refframes ROOT OUT_DIR: draws the reference pictures of the game from ROOT
// (the folder holding data/) and writes each as OUT_DIR/NAME.png. The
// committed references in tests/fixtures/frames are made by this tool, and
// only on purpose: cmake --build BUILD --target regenerate_reference_frames
// (under an X display, as run-tests provides one). Needs an X display.
#include "reference_frames.h"

#include "core/options.h"
#include "rendering/gfx/image.h"

#include <cstdio>

int main(int argc, char **argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: refframes ROOT OUT_DIR\n");
        return 2;
    }
    const std::string out_dir = argv[2];
    int failures = 0;
    reference_frames_draw(
        argv[1], reference_frames_options(), [&](const std::string &name, const image &frame) {
            const std::string path = out_dir + "/" + name + ".png";
            const bool saved = image_write_png(&frame, path.c_str());
            std::printf("%s %s\n", saved ? "saved" : "could not write", path.c_str());
            failures += saved ? 0 : 1;
        });
    return failures ? 1 : 0;
}
