# Helpers for black-box tests: run the real game from a scratch folder that
# holds a copy of data/, on an X server of the test's own, so that tests run
# side by side never see each other's windows.
game=$1
source_dir=$2
scratch=$(mktemp -d)

fail() { echo "FAIL: $*" >&2; exit 1; }

# Sets pixels to the winpixels tool beside the game, which reads the
# bright pixels of a window; a build without the tools cannot run the test.
need_winpixels() {
  pixels=$(dirname "$game")/tools/winpixels/winpixels
  [ -x "$pixels" ] || fail "needs the winpixels tool (build with KELVARIS_TOOLS=ON)"
}

# Copies the game's data into the scratch folder.
copy_data() { cp -r "$source_dir/data" "$scratch/data"; rm -f "$scratch"/data/options.txt "$scratch"/data/highscores.txt; }

# Paints the backdrop's pictures black (same sizes, RGBA), so that what a test
# finds bright on screen is the game's own: ship, shots, texts, menus.
blank_backdrop() {
  local picture
  for picture in bg dna-texture envmap halo sphere-texture; do
    convert "$scratch/data/$picture.png" -fill black -colorize 100 "PNG32:$scratch/data/$picture.png" ||
      fail "cannot blank $picture.png"
  done
}

# Writes the scratch options.txt: the default keys and pad sticks, an 800 x
# 600 window (full screen on a bare X server is whatever the SDL layer makes
# of it) and the control type given: 0 keyboard, 1 keyboard and mouse.
write_options() {
  local i=0 k
  {
    echo "control-type $1"
    for k in 119 115 97 100 273 274 276 275; do echo "pad-keysyms-$i $k"; i=$((i + 1)); done
    i=0; for k in 3 2 1 0 9 8 7 6; do echo "pad-sticks-$i $k"; i=$((i + 1)); done
    printf 'fullscreen-enabled 0\nresolution 1\nwater-detail 2\n'
  } > "$scratch/data/options.txt"
}

# The fraction of pixels of a window area (w x h at x, y on the 800 x 600
# window $w) for which an ImageMagick fx expression holds, and two such
# expressions: a highlighted menu row, and white text. (import waits for
# ever on a window that has gone, as it does when the game dies: hence the
# time limit.)
fraction() {
  timeout 10 import -window "$w" "$scratch/shot.png" 2>/dev/null || fail "cannot capture the window"
  convert "$scratch/shot.png" -crop "$1x$2+$3+$4" +repage -fx "$5" -format '%[fx:mean]' info: 2>/dev/null
}
yellow='r>0.8&&g>0.8&&b<0.4'
bright='r>0.7&&g>0.7&&b>0.7'
# Two areas of the 800 x 600 window $w: "Play" highlighted in the main menu,
# and the score at the top left of a game (or of the demo).
play_row() { fraction 110 36 20 162 "$yellow"; }
hud_score() { fraction 90 26 0 2 "$bright"; }
# Whether the number a is greater than b.
more_than() { awk -v a="$1" -v b="$2" 'BEGIN { exit !(a > b) }'; }
# Whether an area (a function printing its fraction) shows more, or less,
# than a fraction of its pixels in a colour.
shows() { more_than "$($1)" "$2"; }
lacks() { more_than "$2" "$($1)"; }
# Retries a check for up to the given seconds: a busy machine may draw late.
eventually() {
  local seconds=$1 _
  shift
  for _ in $(seq $((seconds * 2))); do "$@" && return 0; sleep 0.5; done
  return 1
}

# A key as a player presses it: down, a real hold, up, then a moment for
# the game. (Scripts that need other holds define their own.)
press() { xdotool keydown "$1"; sleep 0.08; xdotool keyup "$1"; sleep 0.4; }
# Bright pixels in a rectangle of the window $w: "count mean-x mean-y" (needs winpixels).
look() { "$pixels" "$w" "$@" || fail "cannot read the window"; }

# The head-up display of a game in a window $w of the given width: the
# score's digits at its left edge, the wave time at its right edge.
hud_in_corners() {
  local width=$1 n x
  read -r n x _ < <(look 0 0 240 60 200)
  [ "$n" -gt 100 ] && [ "$x" -lt 120 ] || fail "the score is not at the left edge ($n pixels at x $x)"
  read -r n x _ < <(look $((width - 240)) 0 240 60 200)
  [ "$n" -gt 50 ] && [ "$x" -gt $((width - 120)) ] || fail "no wave time at the right edge ($n pixels at x $x)"
}

# Starts the game in the background from the scratch folder; sets game_pid.
# Sound goes to OpenAL Soft's null back end unless game_audio names another.
start_game() {
  (cd "$scratch" && ALSOFT_DRIVERS=${game_audio:-null} exec "$game" "$@" >"$scratch/stdout" 2>"$scratch/stderr") &
  game_pid=$!
}

. "$(dirname "${BASH_SOURCE[0]}")/x_display.bash"

# Every test gets its own display, whether or not the suite has one.
use_private_display
