#!/usr/bin/env bash
# A disk that fills while the game runs: at exit the options cannot be
# written, but the high scores still are. A file-size limit set on the
# running game (with SIGXFSZ ignored, as a full disk raises no signal) lets
# the small high-score file through and stops the larger options file; the
# game reports the file and the system's error, keeps the old options.txt
# whole, saves the high scores and ends with status 1.
set -u
. "$(dirname "$0")/common.bash"
copy_data
write_options 1
cp "$scratch/data/options.txt" "$scratch/options.before"
# Valid, but not as the game writes it: runs of spaces.
for row in 'KEL  2 3 100000' 'VAR 2 2 75000' 'ISS 2 1 54750' 'ZAP 1 7 38750' 'ORB 1 6 26500' \
  'NEO 1 5 17500' 'DOT 1 4 11250' 'FLY 1 3 7250' 'SUB 1 2 5000' 'AAA   1 1 4000'; do
  echo "$row"
done > "$scratch/data/highscores.txt"
[ "$(wc -c < "$scratch/data/options.txt")" -gt 300 ] || fail "the options file is too small for the limit"

trap '' XFSZ
start_game
wait_for_window >/dev/null || { cat "$scratch/stderr" >&2; fail "no window"; }
sleep 1
# Room for the high scores (145 bytes) and the report, not for the options.
[ "$(wc -c < "$scratch/stderr")" -lt 100 ] || { cat "$scratch/stderr" >&2; fail "too much on stderr already"; }
prlimit --pid "$game_pid" --fsize=250:250 || fail "cannot limit the game's file size"
kill -TERM "$game_pid"
wait_for_exit
[ "$status" = 1 ] || { cat "$scratch/stderr" >&2; fail "exit status $status, expected 1"; }
grep -qx 'kelvaris: failed to write options.txt: File too large' "$scratch/stderr" ||
  { cat "$scratch/stderr" >&2; fail "the failed options save is not reported with its cause"; }
cmp -s "$scratch/data/options.txt" "$scratch/options.before" || fail "options.txt changed"
[ "$(head -n 1 "$scratch/data/highscores.txt")" = 'KEL 2 3 100000' ] &&
  [ "$(tail -n 1 "$scratch/data/highscores.txt")" = 'AAA 1 1 4000' ] ||
  fail "the high scores were not saved"
ls "$scratch/data" | grep -q '\.new$' && fail "a half-written file was left behind"
echo "ok"
