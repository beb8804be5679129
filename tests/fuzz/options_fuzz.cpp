// Fuzzes the options file reader: any input is read without a crash or a
// sanitizer report, and after sanitizing every value is one the game can use.
#include "core/options.h"
#include "fuzz_support.h"

#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    fuzz_install_fatal_handler();
    const char *path = fuzz_input_file(data, size);
    options_record record{};
    options_set_defaults(&record);
    options_read(&record, path);
    options_sanitize(&record);
    const bool usable = record.control_type >= 0 && record.control_type <= 2 &&
                        record.resolution >= RESOLUTION_SCREEN_MODE &&
                        record.resolution < NUM_RESOLUTIONS && record.water_detail >= 0 &&
                        record.water_detail <= 2 && record.mode_width >= 0 &&
                        record.mode_width <= 16384 && record.mode_height >= 0 &&
                        record.mode_height <= 16384 && record.music_volume >= 0 &&
                        record.music_volume <= MAX_VOLUME && record.effects_volume >= 0 &&
                        record.effects_volume <= MAX_VOLUME;
    if (!usable)
        std::abort();
    for (int i = 0; i < NUM_CONTROLS; i++)
        if (record.pad_keysyms[i] < 0 || record.pad_keysyms[i] > 322 || record.pad_sticks[i] < 0 ||
            record.pad_sticks[i] > 13)
            std::abort();
    return 0;
}
