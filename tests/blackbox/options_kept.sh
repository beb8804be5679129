#!/usr/bin/env bash
# The options file is read at start-up and written back at exit: the player's
# choices survive a run, and a windowed 640 x 480 choice opens such a window.
set -u
. "$(dirname "$0")/common.bash"
copy_data
printf 'control-type 2\nfullscreen-enabled 0\nresolution 0\nwater-detail 1\npad-keysyms-3 300\n' > "$scratch/data/options.txt"
start_game
w=$(wait_for_window) || { cat "$scratch/stderr" >&2; fail "no window"; }
geometry=$(xdotool getwindowgeometry "$w" | grep Geometry)
[ "$geometry" = "  Geometry: 640x480" ] || fail "window is not 640x480: $geometry"
kill -TERM "$game_pid"
wait_for_exit
[ "$status" = 0 ] || fail "exit status $status"
grep -qx 'control-type 2' "$scratch/data/options.txt" || fail "control type lost"
grep -qx 'pad-keysyms-3 300' "$scratch/data/options.txt" || fail "key lost"
grep -qx 'pad-keysyms-0 0' "$scratch/data/options.txt" || fail "a key missing from the file should read as 0"
grep -qx 'resolution 0' "$scratch/data/options.txt" || fail "resolution lost"
echo "ok"
