#!/usr/bin/env bash
# Foes as a player meets them in the real game, with real key presses on the
# game's own X display: after Return starts a game the first wave's foes rise
# in the arena around the ship, and holding the fire keys brings explosions
# and points. The ship is kept from harm (god mode in the copied settings) so
# the test does not depend on dodging. What is on screen is read from window
# captures.
set -u
. "$(dirname "$0")/common.bash"
copy_data
# The backdrop seen through the water would pass for foes and fire.
blank_backdrop
sed -i 's/^\( *god-mode\) off/\1 on/' "$scratch/data/settings.txt"
grep -q '^ *god-mode on' "$scratch/data/settings.txt" || fail "cannot switch god mode on"
# A first wave of our own, whose ducks rise three seconds into play: late
# enough that the empty arena is seen first even on a busy machine.
cat > "$scratch/data/level-0.txt" <<'EOF_LEVEL'
wave {
  label ducks
  max-foes 8
  arena { verts [ -6 -4.5, 6 -4.5, 6 4.5, -6 4.5 ] center -10 0 }
  events [
    circle { foe-type 0 foe-count 6 time 90 radius 3.5 },
    cluster { foe-type 0 foe-count 6 time 200 radius 3 center 0 0 },
  ]
}
EOF_LEVEL
# Keyboard controls (W A S D to fly, the arrows to fire) in an 800 x 600 window.
write_options 0
start_game
w=$(wait_for_window) || { cat "$scratch/stderr" >&2; fail "no window"; }
xdotool mousemove 0 0
xdotool windowfocus --sync "$w" || fail "cannot focus the window"

press() { xdotool keydown "$1"; sleep "${2:-0.08}"; xdotool keyup "$1"; }


# The green of the first wave's ducks (not the cyan of the ship's arrival
# burst and the foes' flares, whose green and blue are equal).
foe_colour='g>0.35&&g>b+0.2&&g>r+0.2'
# Fire and embers of an explosion.
fire_colour='r>0.75&&g>0.3&&g<0.85&&b<0.35'
hud_score() { fraction 90 26 0 2 "$bright"; }
# The arena below the score and above the wave map and power-up bars.
arena_foes() { fraction 700 440 50 100 "$foe_colour"; }
foes_shown() { more_than "$(arena_foes)" 0.001; }
no_foes_shown() { more_than 0.0003 "$(arena_foes)"; }
score_crop() {
  import -window "$w" "$scratch/shot.png" 2>/dev/null || fail "cannot capture the window"
  convert "$scratch/shot.png" -crop 90x26+0+2 +repage "$1" 2>/dev/null
}
score_changed() {
  score_crop "$scratch/score-now.png"
  local differing
  differing=$(compare -metric AE "$scratch/score-start.png" "$scratch/score-now.png" null: 2>&1)
  more_than "${differing%% *}" 20
}

# Return starts a game: the score shows, and the arena is still empty.
for _ in 1 2 3 4 5; do
  press Return
  sleep 0.5
  more_than "$(hud_score)" 0.03 && break
done
more_than "$(hud_score)" 0.03 || fail "Return did not start a game"
no_foes_shown || fail "foes before the wave began"
score_crop "$scratch/score-start.png"

# Three seconds into play the first wave's ducks rise around the ship.
eventually 15 foes_shown || fail "no foes appeared around the ship"

# Firing in every direction in turn destroys some: points, and explosions in
# the pictures taken while firing (a burst lasts half a second, so pictures
# are taken as fast as the machine allows and looked at between holds).
frames=0 looked=0 seen_fire=0 scored=0
fire_in_new_frames() {
  local shown
  for ((; looked < frames; looked++)); do
    # Every other pixel of every other row is plenty, and four times faster.
    shown=$(convert "$scratch/firing-$looked.png" -crop 700x440+50+100 +repage -sample 50% \
      -fx "$fire_colour" -format '%[fx:mean]' info: 2>/dev/null)
    more_than "$shown" 0.002 && return 0
  done
  return 1
}
for round in 1 2 3; do
  for key in Left Up Right Down Left Down Right Up; do
    xdotool keydown "$key"
    end=$((SECONDS + 1))
    while [ "$SECONDS" -lt "$end" ]; do
      import -window "$w" "$scratch/firing-$frames.png" 2>/dev/null && frames=$((frames + 1))
    done
    xdotool keyup "$key"
    [ "$seen_fire" = 1 ] || { fire_in_new_frames && seen_fire=1; }
  done
  [ "$scored" = 1 ] || { score_changed && scored=1; }
  [ "$seen_fire" = 1 ] && [ "$scored" = 1 ] && break
done
[ "$scored" = 1 ] || fail "the score did not change while firing at the foes"
[ "$seen_fire" = 1 ] || fail "no explosion in $frames pictures taken while firing at the foes"

stop_game
echo "ok"
