#!/usr/bin/env bash
# A player who keeps options.txt and highscores.txt elsewhere through symbolic
# links keeps them there: after a run both are still links, the files they
# lead to hold what the game saved at exit, with the permission bits they
# had, and nothing is left beside either.
set -u
. "$(dirname "$0")/common.bash"
copy_data
mkdir -p "$scratch/elsewhere"
printf 'control-type 0\nfullscreen-enabled 0\n' > "$scratch/elsewhere/my-options"
# Valid, but not as the game writes it: runs of spaces.
for row in 'KEL  2 3 100000' 'VAR 2 2 75000' 'ISS 2 1 54750' 'ZAP 1 7 38750' 'ORB 1 6 26500' \
  'NEO 1 5 17500' 'DOT 1 4 11250' 'FLY 1 3 7250' 'SUB 1 2 5000' 'AAA   1 1 4000'; do
  echo "$row"
done > "$scratch/elsewhere/my-scores"
chmod 600 "$scratch/elsewhere/my-options"
chmod 640 "$scratch/elsewhere/my-scores"
ln -s ../elsewhere/my-options "$scratch/data/options.txt"
ln -s "$scratch/elsewhere/my-scores" "$scratch/data/highscores.txt"

start_game
wait_for_window >/dev/null || { cat "$scratch/stderr" >&2; fail "no window"; }
sleep 1
stop_game

[ -L "$scratch/data/options.txt" ] || fail "options.txt is no longer a link"
[ -L "$scratch/data/highscores.txt" ] || fail "highscores.txt is no longer a link"
[ "$(wc -l < "$scratch/elsewhere/my-options")" = 31 ] || fail "the options were not saved where the link leads"
grep -qx 'control-type 0' "$scratch/elsewhere/my-options" || fail "the control type was lost"
[ "$(head -n 1 "$scratch/elsewhere/my-scores")" = 'KEL 2 3 100000' ] ||
  fail "the high scores were not saved where the link leads"
[ "$(stat -c %a "$scratch/elsewhere/my-options")" = 600 ] || fail "the options file lost its mode 600"
[ "$(stat -c %a "$scratch/elsewhere/my-scores")" = 640 ] || fail "the high-score file lost its mode 640"
[ "$(ls "$scratch/elsewhere")" = "$(printf 'my-options\nmy-scores')" ] || fail "files left beside the targets"
ls "$scratch/data" | grep -q '\.new$' && fail "a new file was left in data/"
echo "ok"
