#!/usr/bin/env bash
# A game started in a window draws straight into it, so a full screen it
# switches to later cannot be scaled: asked for at 800 x 600 on a 1920 x 1080
# screen that has no such mode, it opens at the desktop's size and the menu
# fills it, centred, instead of sitting in a corner of the screen. The
# options keep the size the screen really has.
set -u
x_screen=1920x1080
. "$(dirname "$0")/common.bash"
need_winpixels
copy_data
blank_backdrop
write_options 1
# A window manager, as a player has: without one a window that goes full
# screen keeps the place it had as a window.
command -v openbox >/dev/null || fail "needs openbox"
openbox >/dev/null 2>&1 &
wm_pid=$!
# A window mapped while the window manager is still starting may never be
# mapped, and SDL waits for that: start the game once openbox runs.
wm_ready() { xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id'; }
eventually 15 wm_ready || fail "openbox did not start"
start_game
w=$(wait_for_window) || { cat "$scratch/stderr" >&2; fail "no window"; }
xdotool mousemove 0 0
xdotool windowfocus --sync "$w" || fail "cannot focus the window"
eventually 15 shows play_row 0.02 || fail "no main menu"

press() { xdotool keydown "$1"; sleep 0.08; xdotool keyup "$1"; sleep 0.4; }
press Down   # Credits
press Down   # Options
press Return # Controls
press Down   # Display
press Return # Water Detail
press Down   # Smooth Motion
press Down   # Render Scale
press Down   # Display Resolution (800 x 600)
press Down   # Display mode
press Return # Full screen
press Down   # Apply Changes
press Return

resized() {
  w=$(xdotool search --onlyvisible --name '^Kelvaris$' | head -n 1)
  geometry=$(xdotool getwindowgeometry "$w" | grep Geometry)
  [ "$geometry" = "  Geometry: 1920x1080" ]
}
eventually 15 resized || fail "not full screen at the desktop's size: $geometry"
# The Display menu's rows, centred: their left half (from "Display
# Resolution:" at x 640 or so) lies left of the screen's middle, and nothing
# bright lies where an 800 x 600 picture in the bottom-left corner would have
# put them. The screen is read whole: the game's window covers it.
root=$(( $(xwininfo -root | awk '/Window id:/ { print $4 }') ))
centred() {
  read -r n x _ < <("$pixels" "$root" 600 420 300 220 200) || return 1
  read -r corner _ < <("$pixels" "$root" 0 480 560 600 200) || return 1
  [ "$n" -gt 500 ] && [ "$corner" -lt 100 ]
}
eventually 15 centred || fail "the menu does not fill the screen ($n bright pixels left of the middle, $corner in the corner)"

stop_game
options=$scratch/data/options.txt
grep -qx 'fullscreen-enabled 1' "$options" || fail "options.txt does not keep full screen"
grep -qx 'mode-width 1920' "$options" || fail "options.txt does not keep the screen's width"
grep -qx 'mode-height 1080' "$options" || fail "options.txt does not keep the screen's height"
kill "$wm_pid" 2>/dev/null
echo "ok"
