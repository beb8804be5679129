# Helpers for black-box tests: run the real game from a scratch folder that
# holds a copy of data/, on an X server of the test's own, so that tests run
# side by side never see each other's windows.
game=$1
source_dir=$2
scratch=$(mktemp -d)
game_pid=
xvfb_pid=

cleanup() {
  [ -n "$game_pid" ] && kill -KILL "$game_pid" 2>/dev/null
  if [ -n "$xvfb_pid" ]; then
    kill "$xvfb_pid" 2>/dev/null
    wait "$xvfb_pid" 2>/dev/null
  fi
  rm -rf "$scratch"
}
trap cleanup EXIT

fail() { echo "FAIL: $*" >&2; exit 1; }

# Starts a private Xvfb and points DISPLAY at it. Xvfb picks a free display
# number itself and reports it once it accepts connections (-displayfd), so
# two tests starting at once cannot race for the same number. Without
# -noreset the server resets each time its last client leaves (xdotool polls
# connect and leave) and drops a connection the game makes meanwhile.
private_display() {
  Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp -noreset 3>"$scratch/display" 2>"$scratch/xvfb.log" &
  xvfb_pid=$!
  local number=
  for _ in $(seq 200); do
    number=$(head -n 1 "$scratch/display" 2>/dev/null)
    [[ $number =~ ^[0-9]+$ ]] && break
    kill -0 "$xvfb_pid" 2>/dev/null || { cat "$scratch/xvfb.log" >&2; fail "Xvfb did not start"; }
    sleep 0.05
  done
  [[ $number =~ ^[0-9]+$ ]] || fail "Xvfb reported no display"
  export DISPLAY=":$number"
}

# Copies the game's data into the scratch folder.
copy_data() { cp -r "$source_dir/data" "$scratch/data"; rm -f "$scratch"/data/options.txt "$scratch"/data/highscores.txt; }

# Starts the game in the background from the scratch folder; sets game_pid.
start_game() {
  (cd "$scratch" && ALSOFT_DRIVERS=null exec "$game" "$@" >"$scratch/stdout" 2>"$scratch/stderr") &
  game_pid=$!
}

# Waits up to 30 s for the window named Kelvaris; prints its id.
wait_for_window() {
  local w
  for _ in $(seq 300); do
    w=$(xdotool search --name '^Kelvaris$' 2>/dev/null | head -n 1)
    [ -n "$w" ] && { echo "$w"; return 0; }
    kill -0 "$game_pid" 2>/dev/null || return 1
    sleep 0.1
  done
  return 1
}

# Waits up to 30 s for the game to end; sets status to its exit status.
wait_for_exit() {
  for _ in $(seq 300); do
    kill -0 "$game_pid" 2>/dev/null || break
    sleep 0.1
  done
  kill -0 "$game_pid" 2>/dev/null && { kill -KILL "$game_pid"; fail "game did not exit"; }
  wait "$game_pid"
  status=$?
  game_pid=
}

# Every test gets its own display, whether or not the suite has one.
private_display
