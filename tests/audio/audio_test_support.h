// Small audio files for the audio tests: WAV files of any sample format and
// a folder holding everything audio_init reads.
#pragma once

#include "test_support.h"

#include <string>

// A WAV file of 0.1 s of a square wave; format_tag 1 is integer PCM, 3 is float.
std::string wav_bytes(int format_tag, int bits, int channels, int rate);

// Fills folder with the nine effects (tiny 16-bit mono WAVs) and the short
// mono test stream as "virus.ogg".
void make_audio_folder(const scratch_dir &folder);
