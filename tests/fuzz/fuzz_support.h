// What the libFuzzer targets share: fatal errors become an exception the
// target catches, so an orderly refusal of bad input is not a crash, and each
// input reaches the parser as a file, the way the game reads its data.
#pragma once

#include <cstddef>
#include <cstdint>

// Thrown by the fatal handler the targets install.
struct fuzz_refusal {};

// Installs the throwing fatal handler (once per process).
void fuzz_install_fatal_handler();

// Writes the input to the process's scratch file and returns its path; the
// same path serves every input, and the file is removed at exit.
const char *fuzz_input_file(const uint8_t *data, size_t size);

// Runs fn, treating a refusal through fatal_error as a normal outcome.
template <typename Fn> void fuzz_run(Fn fn) {
    try {
        fn();
    } catch (const fuzz_refusal &) {
    }
}
