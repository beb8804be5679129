#!/usr/bin/env bash
# Another window taking the focus during play pauses the game: the pause
# menu shows, and the game stays paused when the focus comes back.
set -u
. "$(dirname "$0")/common.bash"
copy_data
blank_backdrop
write_options 1
start_window_manager
start_focused_game

pause_rows() { fraction 160 150 320 225 "$yellow"; } # the pause menu's selected row
eventually 15 shows play_row 0.02 || fail "no main menu"
press Return
eventually 15 shows hud_score 0.03 || fail "Play did not start a game"
lacks pause_rows 0.002 || fail "a pause menu in play"

xmessage -geometry 200x100+900+600 "another window" &
other_pid=$!
trap 'kill $other_pid 2>/dev/null; x_display_cleanup' EXIT
other_focused() {
  local other
  other=$(xdotool search --class xmessage 2>/dev/null | head -n 1)
  [ -n "$other" ] || return 1
  xdotool windowactivate "$other" 2>/dev/null
  [ "$(xdotool getwindowfocus getwindowname 2>/dev/null)" = xmessage ]
}
eventually 15 other_focused || fail "the other window did not take the focus"
eventually 15 shows pause_rows 0.01 || fail "the pause menu did not show"

kill "$other_pid"
xdotool windowactivate --sync "$w" 2>/dev/null
sleep 1
shows pause_rows 0.01 || fail "the game did not stay paused"
stop_game
echo "ok"
