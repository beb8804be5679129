// The one way the game fails: every unrecoverable error and every broken
// invariant ends here, with "FATAL: " and the message on standard error and
// exit status 1. Tests and fuzz targets install a handler that throws instead,
// so they can check the exact message and carry on.
#pragma once

// Formats the message and hands it to the installed handler; never returns.
[[noreturn]] void fatal_error(const char *format, ...) __attribute__((format(printf, 1, 2)));

// A handler receives the formatted message (without "FATAL: " and without an
// added newline). It must not return; if it does, the default runs after it.
using fatal_handler = void (*)(const char *message);

// Installs a handler; nullptr restores the default (print and exit 1).
void fatal_set_handler(fatal_handler handler);

// A documented invariant: when it fails, the message is the condition as written.
#define GAME_ASSERT(condition) ((condition) ? (void)0 : fatal_error("%s", #condition))
