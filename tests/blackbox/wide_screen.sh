#!/usr/bin/env bash
# A new player on a 1920 x 1080 desktop: without options.txt the game opens
# full screen at the desktop's own size; the main menu keeps its 800 x 600
# layout scaled to the screen's height and centred (the margins beside it
# stay empty), the game's head-up display keeps to the screen's corners, and
# the pause menu's rows are centred. At exit options.txt keeps the full
# screen at the desktop's own size, whatever size that is next time.
set -u
x_screen=1920x1080
. "$(dirname "$0")/common.bash"
need_winpixels
copy_data
blank_backdrop
start_focused_game
geometry=$(xdotool getwindowgeometry "$w" | grep Geometry)
[ "$geometry" = "  Geometry: 1920x1080" ] || fail "not full screen at the desktop's size: $geometry"

# The 800 x 600 screen spans x 240 to 1680 at a scale of 1.8: "Play" at
# (20, 162) of it, highlighted, is at (276, 292); the margin left of x 240 is
# empty (the table and the logo lie further right).
play_row() { fraction 198 65 276 292 "$yellow"; }
left_margin() { fraction 236 1080 0 0 "$yellow"; }
eventually 15 shows play_row 0.02 || fail "no main menu with Play where the centred layout puts it"
lacks left_margin 0.0001 || fail "yellow in the margin left of the menu's layout"

press Return
# The score's six digits in the top left corner of the screen, the wave time
# in the top right one: not in the corners of the centred 800 x 600 screen.
score() { fraction 220 48 0 0 "$bright"; }
eventually 15 shows score 0.05 || fail "no score in the top left corner"
hud_in_corners 1920

# The wave's opening texts ("LEVEL 1", "Wave 1 / 1") fade out first: they
# lie across the middle of the screen.
sleep 4
press Escape
# The pause menu's four rows: white text, and the selected one yellow, all
# centred on the screen's middle, x 960 (once they have come in).
pause_centred() {
  read -r n x y < <(look 480 300 960 480 200)
  [ "$n" -gt 500 ] && [ "$x" -gt 940 ] && [ "$x" -lt 980 ] && [ "$y" -gt 480 ] && [ "$y" -lt 600 ]
}
eventually 15 pause_centred || fail "no pause menu in the middle ($n bright pixels about $x, $y)"

stop_game
options=$scratch/data/options.txt
grep -qx 'resolution -1' "$options" || fail "options.txt does not keep a screen mode"
grep -qx 'mode-width 0' "$options" || fail "options.txt does not keep the desktop's own width"
grep -qx 'mode-height 0' "$options" || fail "options.txt does not keep the desktop's own height"
grep -qx 'fullscreen-enabled 1' "$options" || fail "options.txt does not keep full screen"
echo "ok"
