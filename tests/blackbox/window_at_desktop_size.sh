#!/usr/bin/env bash
# A window chosen at the desktop's size under a window manager fits on the
# screen with its frame: no part of the game (such as the shield's bar at the
# bottom) runs off the screen under the title bar.
set -u
x_screen=1920x1080
. "$(dirname "$0")/common.bash"
copy_data
write_options 1
printf 'window-width 1920\nwindow-height 1080\n' >> "$scratch/data/options.txt"
start_window_manager
start_game
w=$(wait_for_window) || { cat "$scratch/stderr" >&2; fail "no window"; }

# The window's place on the screen and its frame's sides (left, right, top, bottom).
fits() {
  local info extents
  info=$(xwininfo -id "$w") || return 1
  x=$(awk '/Absolute upper-left X:/ { print $4 }' <<<"$info")
  y=$(awk '/Absolute upper-left Y:/ { print $4 }' <<<"$info")
  width=$(awk '/Width:/ { print $2 }' <<<"$info")
  height=$(awk '/Height:/ { print $2 }' <<<"$info")
  extents=$(xprop -id "$w" _NET_FRAME_EXTENTS | sed -n 's/.*= //p' | tr -d ' ')
  IFS=, read -r left right top bottom <<<"$extents"
  [ -n "$top" ] && [ "$top" -gt 0 ] || return 1 # framed by now
  [ $((x - left)) -ge 0 ] && [ $((y - top)) -ge 0 ] &&
    [ $((x + width + right)) -le 1920 ] && [ $((y + height + bottom)) -le 1080 ]
}
eventually 15 fits || fail "the window runs off the screen: ${width}x${height} at $x,$y, frame $left,$right,$top,$bottom"
[ "$width" -gt 1800 ] && [ "$height" -gt 950 ] || fail "the window is much smaller than the desktop: ${width}x${height}"

stop_game
options=$scratch/data/options.txt
grep -qx "window-width $width" "$options" || fail "options.txt does not keep the size the window has"
grep -qx "window-height $height" "$options" || fail "options.txt does not keep the size the window has"
echo "ok"
