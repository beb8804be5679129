#!/usr/bin/env bash
# An options file cut short to two lines (by a full disk, or by hand): the
# game keeps what it holds and gives every key it lacks its default, so the
# controls survive the run, the window opens at a new player's 1024 x 768,
# the full screen stays at the desktop's own size, and the file written at
# exit holds all thirty-one keys, none of them lost to 0.
set -u
. "$(dirname "$0")/common.bash"
copy_data
printf 'control-type 0\nfullscreen-enabled 0\n' > "$scratch/data/options.txt"
start_game
w=$(wait_for_window) || { cat "$scratch/stderr" >&2; fail "no window"; }
geometry=$(xdotool getwindowgeometry "$w" | grep Geometry)
[ "$geometry" = "  Geometry: 1024x768" ] || fail "window is not 1024x768: $geometry"
stop_game
expected=$(
  echo "control-type 0"
  i=0; for k in 119 115 97 100 273 274 276 275; do echo "pad-keysyms-$i $k"; i=$((i + 1)); done
  i=0; for k in 3 2 1 0 9 8 7 6; do echo "pad-sticks-$i $k"; i=$((i + 1)); done
  printf 'fullscreen-enabled 0\nresolution -1\nwater-detail 2\n'
  printf 'mode-width 0\nmode-height 0\nmusic-volume 10\neffects-volume 10\nsmooth-motion 1\nrender-scale 0\n'
  printf 'window-width 1024\nwindow-height 768\npause-when-unfocused 1\nsave-replays 1\npad-rumble 1\n'
)
[ "$(cat "$scratch/data/options.txt")" = "$expected" ] ||
  { diff <(echo "$expected") "$scratch/data/options.txt" >&2; fail "options.txt lost keys or values"; }
echo "ok"
