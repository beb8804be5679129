// Settings of the sanitizer runtimes for the test programs of the sanitizer
// build, read by the runtimes before main. The environment (ASAN_OPTIONS,
// LSAN_OPTIONS, UBSAN_OPTIONS) can still override them.

extern "C" {

// Any report fails the test, with a stack that shows where.
const char *__asan_default_options() { return "detect_leaks=1:halt_on_error=1:detect_stack_use_after_return=1"; }

const char *__ubsan_default_options() { return "print_stacktrace=1:halt_on_error=1"; }

// Leaks of the system libraries the game links (GL drivers, X, SDL, OpenAL)
// are theirs to fix; our own leaks are reported like any other error.
const char *__lsan_default_options() {
    return "suppressions=" KELVARIS_SOURCE_DIR "/tests/lsan-suppressions.txt:print_suppressions=0";
}

// The leak check runs at exit, after SDL has unloaded the libraries it opened
// (the GL driver among them); their leaks would then show without a library
// name, which no suppression can match. Keeping every library loaded until
// exit lets the report name them.
int dlclose(void *) { return 0; }
}
