#!/usr/bin/env bash
# An options.txt written before the display-mode and volume keys existed
# (resolution 2, windowed) opens the 1024 x 768 window it always did, at full
# volume; the player turns the music down three steps and the effects round
# from full to silent in Options > Sound, and after quitting options.txt holds
# both volumes beside the old resolution.
set -u
. "$(dirname "$0")/common.bash"
copy_data
write_options 1
sed -i 's/^resolution 1$/resolution 2/' "$scratch/data/options.txt"
grep -q volume "$scratch/data/options.txt" && fail "the old file already has a volume"
start_game
w=$(wait_for_window) || { cat "$scratch/stderr" >&2; fail "no window"; }
xdotool mousemove 0 0 # off the window: the pointer must not pick menu rows
xdotool windowfocus --sync "$w" || fail "cannot focus the window"
geometry=$(xdotool getwindowgeometry "$w" | grep Geometry)
[ "$geometry" = "  Geometry: 1024x768" ] || fail "the old resolution 2 is not 1024x768: $geometry"

press() { xdotool keydown "$1"; sleep 0.08; xdotool keyup "$1"; sleep 0.4; }
# "Play" highlighted, at 1024 x 768: the menu's place scaled by 1.28.
play_row() { fraction 140 46 26 207 "$yellow"; }
eventually 15 shows play_row 0.02 || fail "no main menu with Play selected"

press Down; press Down; press Down # Options
press Return           # Options: Controls selected
press Down; press Down # Sound
press Return           # Sound: Music Volume selected, at 10
press Left; press Left; press Left # 7
press Down             # Effects Volume
press Return           # from 10 round to 0
press Down             # Go Back
press Return
stop_game
options=$scratch/data/options.txt
grep -qx 'music-volume 7' "$options" || fail "the music volume is not 7: $(grep volume "$options")"
grep -qx 'effects-volume 0' "$options" || fail "the effects volume is not 0: $(grep volume "$options")"
grep -qx 'resolution 2' "$options" || fail "the old resolution is lost"
grep -qx 'fullscreen-enabled 0' "$options" || fail "the windowed mode is lost"
echo "ok"
