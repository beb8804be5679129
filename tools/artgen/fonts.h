// Bitmap fonts rasterised with FreeType: packed atlases (white glyphs, the
// coverage in alpha) and their font definition files.
#pragma once

#include "assets.h"

#include <string>
#include <vector>

// One glyph line of a font definition file, in atlas pixels.
struct font_glyph {
    int code, width, height, x_offset, y_offset, advance, tex_x, tex_y, rotated;
};

struct font_asset {
    std::string name;  // font name, also the base of its file names
    int size;          // nominal pixel size
    std::string atlas; // atlas file name
    std::vector<font_glyph> glyphs;
};

// The file whose licence travels with the atlases, and its copy's name.
constexpr const char *FONTS_LICENCE_SOURCE = "/usr/share/doc/fonts-play/copyright";
constexpr const char *FONTS_LICENCE_NAME = "rirozid-font-licence.txt";

// Rasterises and packs the three game fonts; their atlases join the pictures.
std::vector<font_asset> fonts_make(asset_images &set);
void fonts_write_fontdef(const font_asset &font, const std::string &path);

// A line of text set in the bold face at the given pixel size: white, the
// coverage in alpha, with a margin of pad pixels all round.
canvas fonts_text_mask(const std::string &text, int pixel_size, int pad);

// Draws a line of text the way the game does, quad by quad from the atlas
// through each glyph's texture coordinates, pen starting at (x, baseline).
void fonts_draw_line(canvas &dst, const font_asset &font, const canvas &atlas,
                     const std::string &text, float x, float baseline, float zoom, rgba tint);
