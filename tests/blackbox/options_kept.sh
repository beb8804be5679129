#!/usr/bin/env bash
# The options file is read at start-up and written back at exit: the player's
# choices survive a run, and a windowed 640 x 480 choice opens such a window.
# Keys the file lacks take their defaults, and a key the file gives to one
# control is taken from a control that has it only by default: with W given
# to "Move Down" and a key symbol for "Move Up" that no keyboard has (so its
# default, W, would stand in), "Move Up" is left without a key, as the
# options menu would leave it.
set -u
. "$(dirname "$0")/common.bash"
copy_data
printf '%s\n' 'control-type 2' 'fullscreen-enabled 0' 'resolution 0' 'water-detail 1' 'pad-keysyms-3 300' \
  'pad-keysyms-0 400' 'pad-keysyms-1 119' > "$scratch/data/options.txt"
start_game
w=$(wait_for_window) || { cat "$scratch/stderr" >&2; fail "no window"; }
geometry=$(xdotool getwindowgeometry "$w" | grep Geometry)
[ "$geometry" = "  Geometry: 640x480" ] || fail "window is not 640x480: $geometry"
stop_game
grep -qx 'control-type 2' "$scratch/data/options.txt" || fail "control type lost"
grep -qx 'pad-keysyms-3 300' "$scratch/data/options.txt" || fail "key lost"
grep -qx 'pad-keysyms-1 119' "$scratch/data/options.txt" || fail "the file's own key lost"
grep -qx 'pad-keysyms-0 0' "$scratch/data/options.txt" || fail "W is still on Move Up as well as on Move Down"
grep -qx 'pad-keysyms-2 97' "$scratch/data/options.txt" || fail "a key missing from the file did not take its default"
grep -qx 'pad-sticks-0 3' "$scratch/data/options.txt" || fail "a pad direction missing from the file did not take its default"
grep -qx 'resolution 0' "$scratch/data/options.txt" || fail "resolution lost"
echo "ok"
