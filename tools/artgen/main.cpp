// artgen: writes every picture, model and font the game reads into the
// folder given on the command line, the same bytes on every run; with a
// second path it also draws a contact sheet of the whole set there. With
// --icons it writes the desktop icons instead.
#include "assets.h"
#include "backdrop.h"
#include "effects.h"
#include "fleet.h"
#include "fonts.h"
#include "icon.h"
#include "logo.h"
#include "sheet.h"
#include "sprites.h"

#include <cstdio>
#include <fstream>
#include <sstream>

namespace {

// The font's licence travels with the atlases made from it.
void copy_file(const std::string &from, const std::string &to) {
    std::ifstream in(from, std::ios::binary);
    if (!in)
        artgen_fail("cannot read " + from + " (install fonts-play)");
    std::ostringstream text;
    text << in.rdbuf();
    std::ofstream out(to, std::ios::binary);
    if (!(out << text.str()))
        artgen_fail("cannot write " + to);
}

} // namespace

int main(int argc, char **argv) {
    if (argc == 3 && std::string(argv[1]) == "--icons") {
        icon_write_all(argv[2]);
        return 0;
    }
    if (argc < 2 || argc > 3 || argv[1][0] == '-') {
        std::fprintf(stderr, "usage: artgen OUTPUT-FOLDER [CONTACT-SHEET.png]\n"
                             "       artgen --icons ICON-FOLDER\n");
        return 2;
    }
    const std::string out = argv[1];
    asset_images images;
    backdrop_make(images);
    effects_make(images);
    sprites_make(images);
    logo_make(images);
    const std::vector<model> models = fleet_make(images);
    for (const model &m : models)
        model_write(m, out);
    const std::vector<font_asset> fonts = fonts_make(images);
    for (const font_asset &f : fonts)
        fonts_write_fontdef(f, out + "/" + f.name + ".fontdef");
    for (const image_asset &a : images.list)
        canvas_write_png(a.pic, a.kind, out + "/" + a.name);
    copy_file(FONTS_LICENCE_SOURCE, out + "/" + FONTS_LICENCE_NAME);
    if (argc == 3)
        sheet_write(images, models, fonts, argv[2]);
    return 0;
}
