#!/usr/bin/env bash
# A player's first seconds: with keyboard controls chosen, Return on the
# title screen starts a game; once the ship is in play, holding D flies it to
# the right and holding the up arrow fires shots up the arena, as the pixels
# of the real window show. Runs on a private X display, since it sends keys.
set -u
. "$(dirname "$0")/common.bash"
need_winpixels

copy_data
# The backdrop seen through the water would drown the ship's pixels.
blank_backdrop
# The first level's first arena, kept empty: its foes are due long after this
# test is over, so nothing but the ship and its shots shows in the arena.
cat > "$scratch/data/level-0.txt" <<'EOF'
wave {
  label empty
  max-foes 8
  arena { verts [ -6 -4.5, 6 -4.5, 6 4.5, -6 4.5 ] center -10 0 }
  events [ circle { foe-type 0 foe-count 1 time 5000 radius 3 } ]
}
EOF
# Keyboard controls (W A S D to fly, the arrows to fire) in an 800 x 600 window.
write_options 0
start_game
w=$(wait_for_window) || { cat "$scratch/stderr" >&2; fail "no window"; }
xdotool windowfocus --sync "$w" || fail "cannot focus the window"

# A key as a player presses it: down, held, up.
press() { xdotool keydown "$1"; sleep "$2"; xdotool keyup "$1"; }
# Bright pixels in a rectangle of the 800 x 600 window: "count mean-x mean-y".
look() { "$pixels" "$w" "$@" || fail "cannot read the window"; }

# Return starts a game; the score at the top left shows it has. (A key sent
# while the window is still settling in can go unseen, so try a few times.)
for _ in 1 2 3 4 5; do
  press Return 0.08
  sleep 0.5
  read -r n _ _ < <(look 0 0 200 40)
  [ "$n" -gt 0 ] && break
done
[ "$n" -gt 0 ] || fail "Return did not start a game"
sleep 3.5 # get ready: the ship arrives at the centre and the wave starts

# The middle of the arena, clear of its walls and of the head-up display.
# (The sparks of its arrival may still be flying on a busy machine: look again.)
for _ in $(seq 20); do
  read -r n x0 _ < <(look 150 100 500 400)
  [ "$n" -gt 50 ] && [ "$x0" -gt 360 ] && [ "$x0" -lt 440 ] && break
  sleep 0.25
done
[ "$n" -gt 50 ] || fail "no ship in the middle of the arena ($n bright pixels)"
[ "$x0" -gt 360 ] && [ "$x0" -lt 440 ] || fail "the ship is not at the centre (x $x0)"

press d 0.6
sleep 0.3
read -r n x1 _ < <(look 150 100 500 400)
[ "$n" -gt 50 ] || fail "the ship is gone after moving ($n bright pixels)"
[ "$x1" -gt $((x0 + 60)) ] || fail "holding D did not fly the ship to the right (x $x0, then $x1)"

# Above the ship the arena is empty until it fires.
sleep 1
read -r before _ _ < <(look 150 100 500 130)
xdotool keydown Up
sleep 0.5
read -r during _ _ < <(look 150 100 500 130)
xdotool keyup Up
[ "$during" -gt $((before + 40)) ] || fail "holding the up arrow fired nothing ($before, then $during bright pixels)"

stop_game
echo "ok"
