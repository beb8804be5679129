// Fuzzes the level file parser: any input either loads or is refused through
// fatal_error, without a crash, a sanitizer report or a leak.
#include "fuzz_support.h"
#include "simulation/game/levels.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    fuzz_install_fatal_handler();
    const char *path = fuzz_input_file(data, size);
    level *loaded = nullptr;
    fuzz_run([&] { loaded = level_load(path); });
    level_free(loaded);
    return 0;
}
