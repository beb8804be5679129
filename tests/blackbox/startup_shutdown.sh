#!/usr/bin/env bash
# The game opens its window, reports the OpenGL extensions, and a quit request
# from the window system (SIGTERM arrives as SDL's quit event) ends it with
# status 0 after writing options.txt with the defaults.
set -u
. "$(dirname "$0")/common.bash"
copy_data
start_game -dump-stick -playback-stick
wait_for_window >/dev/null || { cat "$scratch/stderr" >&2; fail "no window"; }
sleep 1
stop_game
grep -qx 'FBO available.' "$scratch/stderr" || grep -qx 'FBO not available.' "$scratch/stderr" || fail "no FBO report"
grep -qx 'VBO available.' "$scratch/stderr" || grep -qx 'VBO not available.' "$scratch/stderr" || fail "no VBO report"
[ -f "$scratch/data/options.txt" ] || fail "options.txt not written"
[ "$(head -n 2 "$scratch/data/options.txt")" = "$(printf 'control-type 1\npad-keysyms-0 119')" ] || fail "options.txt does not hold the defaults"
[ "$(wc -l < "$scratch/data/options.txt")" = 31 ] || fail "options.txt does not hold 31 lines"
echo "ok"
