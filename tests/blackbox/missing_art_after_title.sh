#!/usr/bin/env bash
# Art the title does not show is loaded while the title fades in: its first
# frame comes first. A picture missing from that art still stops the game,
# with the image loader's message, and before anything is saved.
set -u
. "$(dirname "$0")/common.bash"
copy_data
write_options 1
rm "$scratch/data/explosion.png"
start_game -dump-yuv
wait_for_exit
[ "$status" = 1 ] || fail "exit status $status, expected 1"
expected="FATAL: image_make_from_png: failed to open \`explosion.png': No such file or directory"
[ "$(grep FATAL "$scratch/stderr")" = "$expected" ] || { cat "$scratch/stderr" >&2; fail "wrong message"; }
# The title's first frame: 400 x 300 luma and two 200 x 150 chroma planes.
[ "$(stat -c %s "$scratch/stdout")" -ge 180000 ] || fail "no frame before the refusal"
[ ! -e "$scratch/data/highscores.txt" ] || fail "highscores.txt written after a failed start"
echo "ok"
