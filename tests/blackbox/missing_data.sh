#!/usr/bin/env bash
# Started from a folder without data/, the game stops at once with the chdir message.
set -u
. "$(dirname "$0")/common.bash"
start_game
wait_for_exit
[ "$status" = 1 ] || fail "exit status $status, expected 1"
expected=$(printf "FATAL: chdir to \`data/' failed: No such file or directory\n")
[ "$(cat "$scratch/stderr")" = "$expected" ] || { cat "$scratch/stderr" >&2; fail "wrong message"; }
echo "ok"
