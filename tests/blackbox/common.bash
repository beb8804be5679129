# Helpers for black-box tests: run the real game from a scratch folder that
# holds a copy of data/, on an X server of the test's own, so that tests run
# side by side never see each other's windows.
game=$1
source_dir=$2
scratch=$(mktemp -d)

fail() { echo "FAIL: $*" >&2; exit 1; }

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

# Starts the game in the background from the scratch folder; sets game_pid.
# Sound goes to OpenAL Soft's null back end unless game_audio names another.
start_game() {
  (cd "$scratch" && ALSOFT_DRIVERS=${game_audio:-null} exec "$game" "$@" >"$scratch/stdout" 2>"$scratch/stderr") &
  game_pid=$!
}

. "$(dirname "${BASH_SOURCE[0]}")/x_display.bash"

# Every test gets its own display, whether or not the suite has one.
use_private_display
