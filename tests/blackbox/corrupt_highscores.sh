#!/usr/bin/env bash
# A malformed highscores.txt stops the game at start-up with its message, and
# the file is left exactly as it was (nothing is written on the way out).
set -u
. "$(dirname "$0")/common.bash"
copy_data
printf 'KEL 2 3 100000\nVAR 2 2 75000\nISS 2 1 fifty\n' > "$scratch/data/highscores.txt"
cp "$scratch/data/highscores.txt" "$scratch/highscores.before"
start_game
wait_for_exit
[ "$status" = 1 ] || fail "exit status $status, expected 1"
[ "$(cat "$scratch/stderr" | grep FATAL)" = "FATAL: error reading highscore file" ] ||
  { cat "$scratch/stderr" >&2; fail "wrong message"; }
cmp -s "$scratch/data/highscores.txt" "$scratch/highscores.before" || fail "highscores.txt changed"
[ ! -e "$scratch/data/options.txt" ] || fail "options.txt written after a failed start"
ls "$scratch/data" | grep -q '\.new$' && fail "a half-written file was left behind"
echo "ok"
