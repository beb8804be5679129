#!/usr/bin/env bash
# F12 saves what the screen shows as a PNG of the window's size in the
# player's pictures folder (XDG_PICTURES_DIR of user-dirs.dirs) under
# Kelvaris/, says so on the screen for a moment, and the game goes on. The
# picture is taken of a paused game, which stands still on the screen.
set -u
. "$(dirname "$0")/common.bash"
need_winpixels
copy_data
write_options 1
# A fixed render scale: Auto could draw the still game sharper or softer a
# moment later than the screenshot.
echo 'render-scale 100' >> "$scratch/data/options.txt"
export HOME=$scratch/home
unset XDG_CONFIG_HOME
mkdir -p "$HOME/.config"
echo 'XDG_PICTURES_DIR="$HOME/Bilder"' > "$HOME/.config/user-dirs.dirs"
start_focused_game
eventually 15 shows play_row 0.02 || fail "no main menu"
press Return
eventually 15 shows hud_score 0.03 || fail "Play did not start a game"
sleep 2
press Escape
pause_rows() { fraction 160 150 320 225 "$yellow"; } # the pause menu's selected row
eventually 15 shows pause_rows 0.01 || fail "Escape did not pause"
sleep 2 # the pause menu's rows have come in

xdotool keydown F12; sleep 0.08; xdotool keyup F12
picture() { shot=$(ls "$HOME/Bilder/Kelvaris/"*.png 2>/dev/null | head -n 1); [ -n "$shot" ]; }
eventually 15 picture || fail "no screenshot in $HOME/Bilder/Kelvaris"
[[ $(basename "$shot") =~ ^[0-9]{4}-[0-9]{2}-[0-9]{2}_[0-9]{2}-[0-9]{2}-[0-9]{2}\.png$ ]] ||
  fail "not named by the date and time: $shot"
[ "$(identify -format '%wx%h' "$shot")" = 800x600 ] || fail "not the window's size: $(identify -format '%wx%h' "$shot")"

# The notice, white on a dark band at the bottom's middle, for a moment.
notice_shows() { read -r n _ < <(look 300 550 200 30 200); [ "$n" -gt 100 ]; }
notice_gone() { read -r n _ < <(look 300 550 200 30 200); [ "$n" -lt 20 ]; }
eventually 5 notice_shows || fail "no notice on the screen ($n bright pixels)"
eventually 15 notice_gone || fail "the notice does not go ($n bright pixels)"

# Then the screen shows what the screenshot holds (a few pixels of the
# menu's glow may differ by a level or two).
import -window "$w" "$scratch/screen.png" 2>/dev/null || fail "cannot capture the window"
differing=$(compare -metric AE -fuzz 3% "$shot" "$scratch/screen.png" null: 2>&1)
[ "${differing%% *}" -lt 200 ] 2>/dev/null || fail "the screenshot differs from the screen in $differing pixels"
read -r n _ < <("$pixels" "$w" 0 0 800 600 200)
[ "$n" -gt 2000 ] || fail "the screen is nearly empty ($n bright pixels)"
grep -q 'screenshot' "$scratch/stderr" && fail "an error was reported: $(cat "$scratch/stderr")"
stop_game
echo "ok"
