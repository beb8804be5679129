// Writes test pictures as 8-bit RGBA PNG files, for fixtures that tests
// generate instead of keeping binary files in the repository.
#pragma once

#include <string>

struct image;

// Writes img (top row first, bytes R, G, B, A) to path; fails the test on error.
void write_image_png(const std::string &path, const image *img);
