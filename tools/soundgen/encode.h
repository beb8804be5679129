// Writing the generated sounds: 16-bit PCM WAV files and Ogg Vorbis.
#pragma once

#include <string>
#include <vector>

// Samples in [-1, 1]; one channel when right is empty. Returns false when the
// file cannot be written.
bool encode_wav(const std::string &path, const std::vector<double> &left,
                const std::vector<double> &right, int rate);
// Variable bit rate at the given quality (-0.1 to 1). The Ogg serial number is
// fixed, so the same samples always give the same bytes.
bool encode_ogg(const std::string &path, const std::vector<double> &left,
                const std::vector<double> &right, int rate, float quality);
