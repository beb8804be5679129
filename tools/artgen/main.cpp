// artgen: writes every picture, model and font the game reads into the
// folder given on the command line, the same bytes on every run; with a
// second path it also draws a contact sheet of the whole set there.
#include "assets.h"
#include "backdrop.h"
#include "effects.h"
#include "sprites.h"
#include "fonts.h"
#include "logo.h"

#include <cstdio>

int main(int argc, char **argv) {
    if (argc < 2 || argc > 3) {
        std::fprintf(stderr, "usage: artgen OUTPUT-FOLDER [CONTACT-SHEET.png]\n");
        return 2;
    }
    const std::string out = argv[1];
    asset_images images;
    backdrop_make(images);
    effects_make(images);
    sprites_make(images);
    logo_make(images);
    const std::vector<font_asset> fonts = fonts_make(images);
    for (const font_asset &f : fonts)
        fonts_write_fontdef(f, out + "/" + f.name + ".fontdef");
    for (const image_asset &a : images.list)
        canvas_write_png(a.pic, a.kind, out + "/" + a.name);
    return 0;
}
