#!/usr/bin/env bash
# The demo's recording changed on disk while the game runs: first cut short
# in place while the demo plays, then overwritten in place with bytes that
# are no tick records. Each time the demo ends with one line on standard
# error naming the file and the record, the main menu comes back and the
# game goes on; in the end it quits normally and saves the player's files.
set -u
. "$(dirname "$0")/common.bash"
copy_data
# Bright stars of the backdrop would pass for the score.
blank_backdrop
write_options 1

# The pointer rests outside the window: moving it would be input.
xdotool mousemove 1020 760
start_game
w=$(wait_for_window) || { cat "$scratch/stderr" >&2; fail "no window"; }

stop_lines() { grep -c '^dump\.bin: tick record [0-9]* at byte [0-9]*: .*; the demo stops$' "$scratch/stderr"; }
has_stop_lines() { [ "$(stop_lines)" = "$1" ]; }
still_running() { kill -0 "$game_pid" 2>/dev/null || { cat "$scratch/stderr" >&2; fail "the game stopped $1"; }; }

eventually 15 shows play_row 0.02 || fail "no main menu"
# 40 ticks of intro and 300 idle ones: about 11 s.
eventually 40 shows hud_score 0.03 || fail "no demo after the main menu was left alone"
sleep 2 # the demo is well past the first 100000 bytes by now
truncate -s 100000 "$scratch/data/dump.bin"
sleep 0.5
still_running "when the recording was cut"
eventually 15 shows play_row 0.02 || fail "the demo went on"
still_running "after the recording was cut"
has_stop_lines 1 || { cat "$scratch/stderr" >&2; fail "not one line about the cut recording"; }
lacks hud_score 0.001 || fail "the demo still shows"

# The same file truncated and written again, as a copy over it would.
head -c 300000 /dev/zero | tr '\0' '\377' > "$scratch/data/dump.bin"
# The next demo starts after another 300 idle ticks and cannot read its first record.
eventually 40 has_stop_lines 2 ||
  { still_running "when the recording was overwritten"; cat "$scratch/stderr" >&2; fail "no line about the overwritten recording"; }
still_running "after the recording was overwritten"
eventually 15 shows play_row 0.02 || fail "no main menu after the overwritten recording"

stop_game
grep -q FATAL "$scratch/stderr" && { cat "$scratch/stderr" >&2; fail "a fatal error"; }
[ -f "$scratch/data/options.txt" ] && [ -f "$scratch/data/highscores.txt" ] || fail "the player's files were not saved"
echo "ok"
