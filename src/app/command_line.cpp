// Reading the command line and the texts --help and --version print.
#include "app/command_line.h"

#include "core/version.h"

#include <cstring>

namespace {

// Turns the program's arguments into one action plus a set of switches, and holds the texts that
// go with the outcomes. The reader prints nothing itself: it hands back an action, and the print
// functions write to whatever stream they are given. When an argument is refused, the reader
// passes it out through a pointer, and the two error messages quote it.
constexpr const char *HELP_TEXT =
    "Usage: kelvaris [SWITCH]...\n"
    "Kelvaris, a fast arena shooter: fly a small ship through waves of foes,\n"
    "moving and firing in independent directions.\n"
    "\n"
    "  -dump-yuv         write every frame to standard output as planar YUV 4:2:0\n"
    "                    at half the window's size, for making videos\n"
    "  -dump-stick       accepted, no effect\n"
    "  -playback-stick   accepted, no effect\n"
    "  --replay FILE     play the replay FILE and exit at its end (Space pauses,\n"
    "                    Right and Left change the speed, Escape leaves)\n"
    "  --verify-replay FILE\n"
    "                    play the replay FILE without a window as fast as the\n"
    "                    machine goes; exit with status 0 when it reproduces its\n"
    "                    game exactly, 1 otherwise, naming the first tick that\n"
    "                    differs\n"
    "  --help            show this help and exit\n"
    "  --version         show the version and exit\n"
    "\n"
    "Controls (change them in Options > Controls): W A S D move and the ship\n"
    "fires towards the mouse pointer while a mouse button is held; with the\n"
    "Keyboard control type the arrow keys fire, with Dual Analog a pad's left\n"
    "stick moves and its right stick fires. Escape pauses. In menus, Up and\n"
    "Down choose and Return takes a row.\n"
    "\n"
    "Options and high scores are kept in options.txt and highscores.txt, and\n"
    "every game as a replay in replays/ (watch them from Replays in the main\n"
    "menu), in $XDG_DATA_HOME/kelvaris (by default ~/.local/share/kelvaris)\n"
    "when the game is installed, or in the data folder of a game run from its\n"
    "source tree.\n"
    "\n"
    "See kelvaris(6) for more.\n";

} // namespace

// Writes only the fields whose switches appear, so the caller must initialise *switches first;
// *unknown is set only for the two refusals. File names and *unknown point into argv and are not
// copies. Matching is exact: "--replay=x" is unknown.
command_line_action command_line_read(int argc, char **argv, command_line_switches *switches,
                                      const char **unknown) {
    for (int i = 1; i < argc; i++) {
        const char *a = argv[i];
        if (std::strcmp(a, "-dump-yuv") == 0)
            switches->dump_yuv = 1;
        else if (std::strcmp(a, "-dump-stick") == 0)
            switches->dump_stick = 1;
        else if (std::strcmp(a, "-playback-stick") == 0)
            switches->playback_stick = 1;
        else if (std::strcmp(a, "--replay") == 0 || std::strcmp(a, "--verify-replay") == 0) {
            // Without this check a trailing "--replay" would store argv[argc], a null pointer, as
            // its file.
            if (i + 1 >= argc) {
                *unknown = a;
                return COMMAND_LINE_NO_FILE;
            }
            // The conditional picks the field to assign, and ++i consumes the file name so the
            // loop does not read it as a switch. With "--replay a --version", i goes from 1 to 2
            // while storing "a", and the loop resumes at 3. Whatever follows is taken as the file,
            // even "--help".
            const bool verify = std::strcmp(a, "--verify-replay") == 0;
            (verify ? switches->verify_replay_file : switches->replay_file) = argv[++i];
        } else if (std::strcmp(a, "--help") == 0)
            return COMMAND_LINE_HELP;
        else if (std::strcmp(a, "--version") == 0)
            return COMMAND_LINE_VERSION;
        else {
            *unknown = a;
            return COMMAND_LINE_UNKNOWN;
        }
    }
    // Also the result when there are no arguments, as the loop then never runs.
    return COMMAND_LINE_RUN;
}

void command_line_print_help(FILE *out) {
    std::fputs(HELP_TEXT, out);
}

void command_line_print_version(FILE *out) {
    std::fprintf(out, "Kelvaris %s\n", game_version());
}

void command_line_print_unknown(FILE *out, const char *argument) {
    // The argument goes through %s, so percent signs typed by the user print literally.
    std::fprintf(out,
                 "kelvaris: unknown switch '%s'\nTry 'kelvaris --help' for more information.\n",
                 argument);
}

void command_line_print_no_file(FILE *out, const char *argument) {
    std::fprintf(out, "kelvaris: '%s' needs a file\nTry 'kelvaris --help' for more information.\n",
                 argument);
}
