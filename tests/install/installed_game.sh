#!/usr/bin/env bash
# The installed game, run by an ordinary user from a folder that holds an
# unrelated data/, finds its own data, keeps options and high scores in the
# player's XDG data folder (created when first needed) and writes nothing
# under the installation; a second run reads them back from there.
set -u
. "$(dirname "$0")/common.bash"
. "$(dirname "$0")/../blackbox/x_display.bash"
install_into_scratch
root=$scratch/root
game=$root/usr/bin/kelvaris

# The player: nobody when the suite runs as root (root may write anywhere,
# which would hide a write into the installation), else the caller.
player=()
chmod 755 "$scratch"
mkdir -p "$scratch/home/data" "$scratch/xdg"
if [ "$(id -u)" = 0 ]; then
  player=(setpriv --reuid=65534 --regid=65534 --clear-groups --)
  chown -R 65534:65534 "$scratch/home" "$scratch/xdg"
fi
chmod -R a-w "$root"
touch "$scratch/installed-mark"
sleep 1.1 # so anything written later has a later time stamp than the mark

# Becomes the installed game, run as the player from a start folder that
# holds an unrelated data/; called in a subshell, so the process started is
# the game itself.
exec_installed() {
  cd "$scratch/home" && export HOME="$scratch/home" XDG_DATA_HOME="$scratch/xdg" \
    ALSOFT_DRIVERS=null MESA_SHADER_CACHE_DISABLE=true &&
    exec "${player[@]}" "$game" "$@" >"$scratch/stdout" 2>"$scratch/stderr"
}
run_installed() { (exec_installed "$@"); }
start_in_background() {
  (exec_installed "$@") &
  game_pid=$!
}

# The command line, as a player meets it.
run_installed --version || fail "--version exit status $?"
grep -qE '^Kelvaris [0-9]+\.[0-9]+\.[0-9]+$' "$scratch/stdout" || fail "--version printed $(cat "$scratch/stdout")"
run_installed --help || fail "--help exit status $?"
grep -q '^Usage: kelvaris' "$scratch/stdout" || fail "--help printed no usage"
run_installed --fullscreen
status=$?
[ "$status" = 2 ] || fail "an unknown switch exits with $status, expected 2"
grep -q "unknown switch '--fullscreen'" "$scratch/stderr" || fail "the unknown switch is not named"

use_private_display

start_in_background
w=$(wait_for_window) || { cat "$scratch/stderr" >&2; fail "no window"; }
kill -TERM "$game_pid"
wait_for_exit
[ "$status" = 0 ] || { cat "$scratch/stderr" >&2; fail "exit status $status"; }
user=$scratch/xdg/kelvaris
[ -f "$user/options.txt" ] || fail "no options.txt in the XDG data folder"
[ -f "$user/highscores.txt" ] || fail "no highscores.txt in the XDG data folder"
[ "$(head -n 1 "$user/options.txt")" = "control-type 1" ] || fail "options.txt does not start with the defaults"
[ "$(wc -l < "$user/highscores.txt")" = 10 ] || fail "highscores.txt does not hold ten lines"
[ "$(head -n 1 "$user/highscores.txt" | awk '{print $4}')" = 100000 ] || fail "the default table's best is not 100000"
[ "$(stat -c %a "$user")" = 700 ] || fail "the XDG data folder is not private"
written=$(find "$root" -newer "$scratch/installed-mark")
[ -z "$written" ] || fail "written under the installation: $written"
[ -z "$(ls -A "$scratch/home/data")" ] || fail "written into the unrelated data/ of the start folder"

# The second run reads the player's options from there: a 640 x 480 window.
printf 'fullscreen-enabled 0\nresolution 0\ncontrol-type 0\n' > "$user/options.txt"
[ "$(id -u)" = 0 ] && chown 65534:65534 "$user/options.txt"
start_in_background
w=$(wait_for_window) || { cat "$scratch/stderr" >&2; fail "no window in the second run"; }
geometry=$(xdotool getwindowgeometry "$w" | grep Geometry)
[ "$geometry" = "  Geometry: 640x480" ] || fail "the options were not read from the XDG folder: $geometry"
kill -TERM "$game_pid"
wait_for_exit
[ "$status" = 0 ] || { cat "$scratch/stderr" >&2; fail "exit status $status in the second run"; }
grep -qx 'control-type 0' "$user/options.txt" || fail "the second run lost the options"
written=$(find "$root" -newer "$scratch/installed-mark")
[ -z "$written" ] || fail "written under the installation: $written"
echo "ok"
