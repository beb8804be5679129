// The command line: the game's own switches, --help and --version, and the
// refusal of anything else.
#pragma once

#include <cstdio>

// The switches that change how the game runs.
struct command_line_switches {
    int dump_yuv;       // "-dump-yuv": every frame to standard output as YUV
    int dump_stick;     // "-dump-stick": accepted, no effect
    int playback_stick; // "-playback-stick": accepted, no effect
    const char *replay_file;        // "--replay FILE": plays the replay and exits at its end
    const char *verify_replay_file; // "--verify-replay FILE": checks the replay headless
};

enum command_line_action : int {
    COMMAND_LINE_RUN,     // start the game with the switches read
    COMMAND_LINE_HELP,    // print the help and exit with status 0
    COMMAND_LINE_VERSION, // print the version and exit with status 0
    COMMAND_LINE_UNKNOWN, // an argument the game does not know: say so, exit with status 2
    COMMAND_LINE_NO_FILE, // a switch that takes a file came last: say so, exit with status 2
};

// Reads the arguments after the program name in order; the first --help,
// --version or unknown argument decides, and *unknown then names the unknown
// one (or the switch left without its file). Switches read before that are
// set in *switches; a file named twice is the last one.
command_line_action command_line_read(int argc, char **argv, command_line_switches *switches,
                                      const char **unknown);

// What --help prints: usage, switches, controls and where the files are.
void command_line_print_help(FILE *out);
// What --version prints: the game's name and version on one line.
void command_line_print_version(FILE *out);
// The message for an unknown argument, with a pointer to --help.
void command_line_print_unknown(FILE *out, const char *argument);
// The message for a switch given without its file.
void command_line_print_no_file(FILE *out, const char *argument);
