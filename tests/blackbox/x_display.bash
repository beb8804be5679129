# Running the game on an X display of the script's own, shared by the
# black-box and installation tests. Expects scratch (removed at exit), fail
# and, once the game runs, game_pid.

# Starts an X server of the script's own (1024 x 768) and uses it, so windows
# of tests running in parallel cannot be mistaken for ours; stopped at exit.
use_private_display() {
  local d
  for d in $(seq 120 199); do
    [ -e "/tmp/.X11-unix/X$d" ] || [ -e "/tmp/.X$d-lock" ] && continue
    Xvfb ":$d" -screen 0 1024x768x24 -nolisten tcp >/dev/null 2>&1 &
    xvfb_pid=$!
    for _ in $(seq 50); do
      [ -e "/tmp/.X11-unix/X$d" ] && break
      kill -0 "$xvfb_pid" 2>/dev/null || break
      sleep 0.1
    done
    # Another script may have taken the same number a moment earlier: then ours has ended.
    if kill -0 "$xvfb_pid" 2>/dev/null && [ -e "/tmp/.X11-unix/X$d" ]; then
      trap 'kill ${game_pid:-} "$xvfb_pid" 2>/dev/null; rm -rf "$scratch"' EXIT
      export DISPLAY=":$d"
      return 0
    fi
    kill "$xvfb_pid" 2>/dev/null
  done
  fail "no free X display"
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
}
