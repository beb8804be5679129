#!/usr/bin/env bash
# A window the player resizes (under a window manager, as a player has one):
# resized to 1200 x 900, the game draws over the whole window, the menu's
# 800 x 600 layout scaled to it and the head-up display in its corners; Alt+
# Enter makes it full screen and Alt+Enter again gives back the window at
# 1200 x 900; options.txt keeps that size.
set -u
x_screen=1920x1080
. "$(dirname "$0")/common.bash"
need_winpixels
copy_data
blank_backdrop
write_options 1
start_window_manager
start_focused_game

# Alt+Enter as a player types it: Alt held over Return.
alt_enter() { xdotool keydown alt; sleep 0.05; press Return; xdotool keyup alt; sleep 0.4; }
size_is() {
  geometry=$(xdotool getwindowgeometry "$w" | grep Geometry)
  [ "$geometry" = "  Geometry: $1" ]
}

eventually 15 size_is 800x600 || fail "the window is not 800x600 at first: $geometry"
xdotool windowsize "$w" 1200 900
eventually 15 size_is 1200x900 || fail "the window did not take 1200x900: $geometry"

# The 800 x 600 layout at 1.5 pixels a unit: "Play" at (20, 162) of it,
# highlighted, is at (30, 243) of the window.
play_row_scaled() { fraction 165 54 30 243 "$yellow"; }
eventually 15 shows play_row_scaled 0.02 || fail "no main menu where the scaled layout puts Play"
read -r n x _ < <(look 600 0 600 900 200)
[ "$n" -gt 1000 ] && [ "$x" -gt 650 ] || fail "no high-score table on the window's right half ($n pixels at x $x)"

press Return
# The score's six digits in the top left corner of the window, the wave
# time in the top right one, the shield's bar along the bottom.
score() { fraction 200 48 0 0 "$bright"; }
eventually 15 shows score 0.05 || fail "no score in the top left corner"
hud_in_corners 1200
read -r n _ y < <(look 600 780 600 120 96)
[ "$n" -gt 50 ] && [ "$y" -gt 800 ] || fail "no shield bar at the bottom ($n pixels at y $y)"

press Escape
alt_enter
eventually 15 size_is 1920x1080 || fail "Alt+Enter did not make the game full screen: $geometry"
alt_enter
eventually 15 size_is 1200x900 || fail "leaving full screen did not give back 1200x900: $geometry"

stop_game
options=$scratch/data/options.txt
grep -qx 'window-width 1200' "$options" || fail "options.txt does not keep the window's width"
grep -qx 'window-height 900' "$options" || fail "options.txt does not keep the window's height"
grep -qx 'fullscreen-enabled 0' "$options" || fail "options.txt does not keep the window"
echo "ok"
