#!/usr/bin/env bash
# The command line as a player meets it: --help and --version answer and
# exit with status 0 even where there is no data; an unknown argument is
# named, exits with status 2 and starts nothing (no window, which would show
# as the extension report on standard error, and no file written); so does a
# replay switch without its file. A file that is no replay is named with the
# reason and exits with status 1, before any window opens.
set -u
. "$(dirname "$0")/common.bash"
run() { (cd "$scratch" && ALSOFT_DRIVERS=null exec "$game" "$@" >"$scratch/stdout" 2>"$scratch/stderr"); }

run --help
status=$?
[ "$status" = 0 ] || fail "--help exit status $status"
head -n 1 "$scratch/stdout" | grep -qx 'Usage: kelvaris \[SWITCH\]\.\.\.' || fail "--help: $(head -n 1 "$scratch/stdout")"
for word in -dump-yuv --version options.txt "--replay FILE" "--verify-replay FILE"; do
  grep -qF -- "$word" "$scratch/stdout" || fail "--help does not mention $word"
done
[ ! -s "$scratch/stderr" ] || fail "--help wrote to standard error: $(cat "$scratch/stderr")"

run --version
status=$?
[ "$status" = 0 ] || fail "--version exit status $status"
grep -qxE 'Kelvaris [0-9]+\.[0-9]+\.[0-9]+' "$scratch/stdout" || fail "--version: $(cat "$scratch/stdout")"

copy_data
for args in "--fullscreen" "-dump-yuv extra" "-Dump-yuv"; do
  # shellcheck disable=SC2086
  run $args
  status=$?
  [ "$status" = 2 ] || fail "$args: exit status $status, expected 2"
  bad=${args##* }
  [ "$(cat "$scratch/stderr")" = "$(printf "kelvaris: unknown switch '%s'\nTry 'kelvaris --help' for more information." "$bad")" ] ||
    fail "$args: $(cat "$scratch/stderr")"
  [ ! -s "$scratch/stdout" ] || fail "$args: wrote to standard output"
  [ ! -e "$scratch/data/options.txt" ] || fail "$args: options.txt written"
done

for switch in --replay --verify-replay; do
  run -dump-yuv $switch
  status=$?
  [ "$status" = 2 ] || fail "$switch without a file: exit status $status, expected 2"
  [ "$(cat "$scratch/stderr")" = "$(printf "kelvaris: '%s' needs a file\nTry 'kelvaris --help' for more information." "$switch")" ] ||
    fail "$switch without a file: $(cat "$scratch/stderr")"
  printf 'GIF89a, not a replay' > "$scratch/picture.kvr"
  run $switch picture.kvr
  status=$?
  [ "$status" = 1 ] || fail "$switch picture.kvr: exit status $status, expected 1"
  [ "$(cat "$scratch/stderr")" = "kelvaris: picture.kvr: not a replay" ] || fail "$switch picture.kvr: $(cat "$scratch/stderr")"
  [ ! -e "$scratch/data/options.txt" ] || fail "$switch picture.kvr: options.txt written"
done
echo "ok"
