# Running the game on an X display of the script's own, shared by the
# black-box and installation tests. Expects scratch (removed at exit), fail
# and, once the game runs, game_pid.
game_pid=
xvfb_pid=
wm_pid=

# At exit: the game and the X server stop, the scratch folder goes.
x_display_cleanup() {
  [ -n "$game_pid" ] && kill -KILL "$game_pid" 2>/dev/null
  [ -n "$wm_pid" ] && kill "$wm_pid" 2>/dev/null
  if [ -n "$xvfb_pid" ]; then
    kill "$xvfb_pid" 2>/dev/null
    wait "$xvfb_pid" 2>/dev/null
  fi
  rm -rf "$scratch"
}
trap x_display_cleanup EXIT

# Starts an X server of the script's own (1024 x 768, or the size in
# x_screen, such as 1920x1080) and points DISPLAY at it, so windows of
# tests running side by side cannot be mistaken for ours.
# Xvfb picks a free display number itself and reports it once it accepts
# connections (-displayfd), so two scripts starting at once cannot race for
# one number. Without -noreset the server resets each time its last client
# leaves (xdotool's searches connect and leave) and drops a connection the
# game makes meanwhile. A second call keeps the server it has.
use_private_display() {
  [ -n "$xvfb_pid" ] && return 0
  Xvfb -displayfd 3 -screen 0 "${x_screen:-1024x768}x24" -nolisten tcp -noreset 3>"$scratch/display" 2>"$scratch/xvfb.log" &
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

# Starts openbox on the display, as a player has a window manager: it frames
# windows, lets them be resized and gives the focus. A window mapped while it
# is still starting may never be mapped (and SDL waits for that), so this
# returns once it runs.
start_window_manager() {
  command -v openbox >/dev/null || fail "needs openbox"
  openbox >/dev/null 2>&1 &
  wm_pid=$!
  local _
  for _ in $(seq 150); do
    xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id' && return 0
    sleep 0.1
  done
  fail "openbox did not start"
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

# Starts the game, waits for its window (w), moves the pointer off it (so
# that it picks no menu row) and gives it the focus.
start_focused_game() {
  start_game "$@"
  w=$(wait_for_window) || { cat "$scratch/stderr" >&2; fail "no window"; }
  xdotool mousemove 0 0
  xdotool windowfocus --sync "$w" || fail "cannot focus the window"
}

# Asks the game to quit, as closing its window does, and expects it to end
# cleanly; shows its error output when it does not.
stop_game() {
  kill -TERM "$game_pid"
  wait_for_exit
  [ "$status" = 0 ] || { cat "$scratch/stderr" >&2; fail "exit status $status"; }
}
