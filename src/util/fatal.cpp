// fatal_error and its replaceable handler.
#include "util/fatal.h"

#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

// Formats an error message and passes it to the installed handler, then to the default one, which
// prints it and exits, if none is set or it returns.
fatal_handler installed_handler = nullptr;

[[noreturn]] void default_handler(const char *message) {
    std::fprintf(stderr, "FATAL: %s\n", message);
    std::fflush(stderr);
    std::exit(1);
}

} // namespace

void fatal_set_handler(fatal_handler handler) { installed_handler = handler; }

void fatal_error(const char *format, ...) {
    va_list args;
    va_start(args, format);
    va_list copy;
    va_copy(copy, args);
    // The first pass only measures. It uses a copy because vsnprintf consumes the argument list,
    // which the second pass needs.
    int length = std::vsnprintf(nullptr, 0, format, copy);
    va_end(copy);
    std::string message(length > 0 ? static_cast<size_t>(length) : 0, '\0');
    if (length > 0)
        std::vsnprintf(message.data(), message.size() + 1, format, args);
    va_end(args);

    if (installed_handler)
        installed_handler(message.c_str());
    default_handler(message.c_str());
}
