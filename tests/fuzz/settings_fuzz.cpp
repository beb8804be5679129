// Fuzzes the settings file parser and binding: any input either loads or is
// refused through fatal_error, without a crash, a sanitizer report or a leak;
// the resource checks run on whatever loaded.
#include "core/settings.h"
#include "fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    fuzz_install_fatal_handler();
    const char *path = fuzz_input_file(data, size);
    fuzz_run([&] { settings_load(path); });
    fuzz_run(settings_check_foes);
    fuzz_run(settings_check_ship);
    fuzz_run(settings_check_powerups);
    fuzz_run(settings_check_missiles);
    settings_free();
    return 0;
}
