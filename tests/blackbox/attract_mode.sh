#!/usr/bin/env bash
# The attract mode as a player meets it, on the game's own X display, with the
# frame dump on: left alone in the main menu, the game starts its demo (the
# recorded fight, with the score counting up) after the intro and 300 idle
# ticks; a key brings the main menu back. What is on screen is read from
# window captures; what "-dump-yuv" wrote is checked frame by frame: whole
# 400 x 300 frames with their chroma planes, menu frames, then the fight,
# then the menu again.
set -u
. "$(dirname "$0")/common.bash"
use_private_display
copy_data
# Bright stars of the backdrop would pass for text.
blank_backdrop
write_options 1

# The pointer rests outside the window: moving it would be input.
xdotool mousemove 1020 760
start_game -dump-yuv
w=$(wait_for_window) || { cat "$scratch/stderr" >&2; fail "no window"; }

eventually 15 shows play_row 0.02 || fail "no main menu"
lacks hud_score 0.001 || fail "the score shows in the main menu"
# 40 ticks of intro and 300 idle ones: about 11 s.
eventually 40 shows hud_score 0.03 || fail "no demo after the main menu was left alone"
lacks play_row 0.005 || fail "the main menu is still there during the demo"
import -window "$w" "$scratch/demo-start.png" 2>/dev/null
sleep 4
shows hud_score 0.03 || fail "the demo ended within 4 s"
import -window "$w" "$scratch/demo-later.png" 2>/dev/null
[ "$(compare -metric AE "$scratch/demo-start.png" "$scratch/demo-later.png" null: 2>&1)" != 0 ] ||
  fail "the demo stands still"

xdotool windowfocus --sync "$w" || fail "cannot focus the window"
xdotool keydown space; sleep 0.08; xdotool keyup space
eventually 15 shows play_row 0.02 || fail "a key did not bring the main menu back"
lacks hud_score 0.001 || fail "the demo still shows after the key"
sleep 1
stop_game

# The frames: 400 x 300 luma bytes, then 200 x 150 of U and of V, each.
frame=$((400 * 300 + 2 * 200 * 150))
size=$(stat -c %s "$scratch/stdout")
[ $((size % frame)) = 0 ] || fail "the frame dump is $size bytes, not whole frames of $frame"
frames=$((size / frame))
[ "$frames" -ge 30 ] || fail "only $frames frames dumped"
# Whether the half-size score area (45 x 13 at 0, 1) of frame n is bright in luma.
score_in_frame() {
  dd if="$scratch/stdout" of="$scratch/y.raw" bs=$frame skip="$1" count=1 status=none
  head -c $((400 * 300)) "$scratch/y.raw" > "$scratch/y-plane.raw"
  more_than "$(convert -size 400x300 -depth 8 "gray:$scratch/y-plane.raw" -crop 45x13+0+1 +repage \
    -fx 'u>0.7' -format '%[fx:mean]' info: 2>/dev/null)" 0.03
}
# Menu, demo and menu again, in this order, over frames sampled through the run.
phases=""
step=$((frames / 60 + 1))
for n in $(seq 0 "$step" $((frames - 1))); do
  if score_in_frame "$n"; then now=demo; else now=menu; fi
  case "$phases" in *"$now") ;; *) phases="$phases $now" ;; esac
done
[ "$phases" = " menu demo menu" ] || fail "the dumped frames show$phases, not menu, demo, menu"
# A frame of the fight as a picture, for whoever looks (kept with KEEP_FRAMES=folder).
if [ -n "${KEEP_FRAMES:-}" ]; then
  mkdir -p "$KEEP_FRAMES"
  for n in $(seq 0 "$step" $((frames - 1))); do
    dd if="$scratch/stdout" of="$scratch/f.yuv" bs=$frame skip="$n" count=1 status=none
    convert -size 400x300 -depth 8 -sampling-factor 4:2:0 -interlace plane "yuv:$scratch/f.yuv" \
      "$KEEP_FRAMES/frame-$(printf %05d "$n").png"
  done
fi
echo "ok"
