// Shared pieces of the libFuzzer targets.
#include "fuzz_support.h"

#include "util/fatal.h"

#include <cstdio>
#include <cstdlib>
#include <string>
#include <unistd.h>

namespace {

std::string scratch_folder;
std::string input_path;

[[noreturn]] void throwing_handler(const char *) {
    throw fuzz_refusal{};
}

void remove_scratch() {
    std::remove(input_path.c_str());
    rmdir(scratch_folder.c_str());
}

} // namespace

void fuzz_install_fatal_handler() {
    fatal_set_handler(throwing_handler);
}

const char *fuzz_input_file(const uint8_t *data, size_t size) {
    if (input_path.empty()) {
        // Memory-backed when possible: rewriting a file on a disk for every
        // input can cost more than parsing it.
        std::string pattern = std::string(access("/dev/shm", W_OK) == 0 ? "/dev/shm" : "/tmp") +
                              "/kelvaris-fuzz-XXXXXX";
        if (!mkdtemp(pattern.data())) {
            std::perror("mkdtemp");
            std::abort();
        }
        scratch_folder = pattern;
        input_path = scratch_folder + "/input.txt";
        std::atexit(remove_scratch);
    }
    FILE *file = std::fopen(input_path.c_str(), "wb");
    if (!file || std::fwrite(data, 1, size, file) != size || std::fclose(file) != 0) {
        std::perror(input_path.c_str());
        std::abort();
    }
    return input_path.c_str();
}
