// Fuzzes the font definition parser: any input either loads or is refused
// through fatal_error, without a crash, a sanitizer report or a leak.
#include "fuzz_support.h"
#include "core/fontdef.h"
#include "util/hash_table.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    fuzz_install_fatal_handler();
    const char *path = fuzz_input_file(data, size);
    hash_table *fonts = string_table_new();
    fuzz_run([&] { fontdef_parse_file(fonts, path); });
    string_table_destroy(fonts, fontdef_free_font);
    return 0;
}
