#!/usr/bin/env bash
# A game started in a window and switched to full screen in Options at 800 x
# 600 on a 1920 x 1080 screen draws at 800 x 600 scaled onto the whole
# height of the screen with its shape kept: the picture, backdrop and all,
# fills the middle 1440 x 1080 with the menu centred, and the bars beside
# it stay black (a full screen drawn at the desktop's size would show the
# backdrop's stars there). The options keep the full screen and its
# resolution.
set -u
x_screen=1920x1080
. "$(dirname "$0")/common.bash"
need_winpixels
copy_data
write_options 1
start_window_manager
start_focused_game
eventually 15 shows play_row 0.02 || fail "no main menu"

press Down   # Credits
press Down   # Options
press Return # Controls
press Down   # Display
press Return # Water Detail
press Down   # Smooth Motion
press Down   # Render Scale
press Down   # Pause When Unfocused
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
eventually 15 resized || fail "not full screen: $geometry"
# The selected row, "Go Back", in yellow about the screen's middle and not
# in the left part of the screen; nothing at all lit in the bars.
root=$(( $(xwininfo -root | awk '/Window id:/ { print $4 }') ))
middle() { fraction 400 700 760 200 "$yellow"; }
left_part() { fraction 400 1080 0 0 "$yellow"; }
eventually 15 shows middle 0.001 || fail "no menu row in the middle of the screen"
lacks left_part 0.0001 || fail "a menu row in the left part of the screen"
bars_black() {
  read -r left _ < <("$pixels" "$root" 0 0 238 1080 16) || return 1
  read -r right _ < <("$pixels" "$root" 1682 0 238 1080 16) || return 1
  [ "$left" = 0 ] && [ "$right" = 0 ]
}
bars_black || fail "the bars are not black ($left and $right lit pixels)"
read -r inside _ < <("$pixels" "$root" 240 0 1440 1080 16) || fail "cannot read the screen"
[ "$inside" -gt 10000 ] || fail "nothing drawn between the bars ($inside lit pixels)"

stop_game
options=$scratch/data/options.txt
grep -qx 'fullscreen-enabled 1' "$options" || fail "options.txt does not keep full screen"
grep -qx 'resolution 1' "$options" || fail "options.txt does not keep the resolution"
echo "ok"
