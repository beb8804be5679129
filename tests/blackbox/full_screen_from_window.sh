#!/usr/bin/env bash
# A game started in a window and switched to full screen in Options at 800 x
# 600 on a 1920 x 1080 screen draws at 800 x 600 scaled onto the whole
# height of the screen with its shape kept: the menu fills the middle 1440
# x 1080, centred, and in a game the head-up display keeps to the corners
# of that picture, with black bars beside it (a full screen drawn at the
# desktop's size would put the score at the screen's very edge). The
# options keep the full screen and its resolution.
set -u
x_screen=1920x1080
. "$(dirname "$0")/common.bash"
need_winpixels
copy_data
blank_backdrop
write_options 1
start_window_manager
start_focused_game
eventually 15 shows play_row 0.02 || fail "no main menu"

press Down   # Replays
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
# The Display menu's rows, centred: their left half (from "Display
# Resolution:" at x 640 or so) lies left of the screen's middle, and nothing
# bright lies where an 800 x 600 picture in the bottom-left corner would have
# put them. The screen is read whole: the game's window covers it.
root=$(( $(xwininfo -root | awk '/Window id:/ { print $4 }') ))
centred() {
  read -r n _ < <("$pixels" "$root" 600 420 300 220 200) || return 1
  read -r corner _ < <("$pixels" "$root" 0 480 560 600 200) || return 1
  [ "$n" -gt 500 ] && [ "$corner" -lt 100 ]
}
eventually 15 centred || fail "the menu does not fill the screen ($n bright pixels left of the middle, $corner in the corner)"

# Out to the main menu and into a game.
press Return # Go Back, selected once "Apply Changes" went
press Down   # Sound
press Down   # Save Replays
press Down   # Go Back
press Return # the main menu, at Options
press Up     # Credits
press Up     # Replays
press Up     # Play
press Return
# The score's digits at the top left of the 4:3 picture, right of its bar,
# and nothing lit in either bar.
in_picture() {
  read -r score x _ < <("$pixels" "$root" 240 0 240 60 200) || return 1
  read -r left _ < <("$pixels" "$root" 0 0 238 1080 96) || return 1
  read -r right _ < <("$pixels" "$root" 1682 0 238 1080 96) || return 1
  [ "$score" -gt 100 ] && [ "$x" -lt 360 ] && [ "$left" = 0 ] && [ "$right" = 0 ]
}
eventually 15 in_picture || fail "the game is not drawn between black bars ($score pixels of the score about x $x, $left and $right lit in the bars)"

stop_game
options=$scratch/data/options.txt
grep -qx 'fullscreen-enabled 1' "$options" || fail "options.txt does not keep full screen"
grep -qx 'resolution 1' "$options" || fail "options.txt does not keep the resolution"
echo "ok"
