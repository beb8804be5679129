#!/usr/bin/env bash
# Runs a test program of the sanitizer build, and once more when the leak
# check's own tracer crashed as the program exited: LeakSanitizer stops every
# thread to scan its stack, and on a loaded machine it can fault on a driver
# thread going away (the tests had all passed by then). Any other failure, a
# leak report among them, stands as it is.
log=$(mktemp)
trap 'rm -f "$log"' EXIT
"$@" >"$log" 2>&1
status=$?
cat "$log"
if [ "$status" != 0 ] && grep -q 'LeakSanitizer has encountered a fatal error' "$log" &&
  grep -q 'Tracer caught signal' "$log"; then
  echo "(the leak check's tracer crashed at exit; running the suite once more)"
  "$@"
  status=$?
fi
exit "$status"
