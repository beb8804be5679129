#!/usr/bin/env bash
# The front end as a player meets it, with real key presses on the game's own
# X display: the main menu appears, Return on "Play" starts a game, Escape
# pauses it, "CONTINUE" resumes, "END GAME" returns to the menu with the music
# fading out, "Credits" opens and any key leaves, "Options" changes the
# window's size (to 1024 x 768, the screen's own mode) and the window
# really changes size, and "Quit" ends with status 0
# after writing options.txt and highscores.txt. What is on screen is read from
# window captures; what is heard from OpenAL Soft's wave back end.
set -u
. "$(dirname "$0")/common.bash"
copy_data
# Bright stars of the backdrop would pass for text.
blank_backdrop
# The default options, but windowed.
write_options 1

wave=$scratch/heard.wav
printf '[general]\nsample-type = int16\nchannels = stereo\ndither = false\nfrequency = 44100\n[wave]\nfile = %s\n' \
  "$wave" > "$scratch/alsoft.conf"
export ALSOFT_CONF=$scratch/alsoft.conf
game_audio=wave
start_game
w=$(wait_for_window) || { cat "$scratch/stderr" >&2; fail "no window"; }
xdotool mousemove 0 0 # off the window: the pointer must not pick menu rows
xdotool windowfocus --sync "$w" || fail "cannot focus the window"

# A key as a player presses it: down, a real hold, up, then a moment for the game.
press() {
  xdotool keydown "$1"; sleep 0.08; xdotool keyup "$1"; sleep 0.4
}


# Regions of the 800 x 600 screen that tell the states apart.
play_row() { fraction 110 36 20 162 "$yellow"; }     # "Play" highlighted in the main menu
credits_row() { fraction 130 36 20 236 "$yellow"; }  # "Credits" highlighted
pause_rows() { fraction 160 150 320 225 "$yellow"; } # a highlighted row of the pause menu
hud_score() { fraction 90 26 0 2 "$bright"; }        # the score at the top left of the game
heading() { fraction 170 36 200 8 "$bright"; }       # left part of the credits' heading


eventually 15 shows play_row 0.02 || fail "no main menu with Play selected"
lacks hud_score 0.001 || fail "the score shows in the main menu"

press Return
eventually 15 shows hud_score 0.03 || fail "Play did not start a game"
lacks play_row 0.005 || fail "the main menu is still there"

press Escape
eventually 15 shows pause_rows 0.01 || fail "Escape did not pause"
press Down; press Down; press Down # QUIT, Options, END GAME, CONTINUE
press Return
eventually 15 lacks pause_rows 0.002 || fail "CONTINUE did not resume"
shows hud_score 0.03 || fail "no game after CONTINUE"
sleep 2

press Escape # the pause menu remembers CONTINUE
eventually 15 shows pause_rows 0.01 || fail "Escape did not pause again"
press Up     # END GAME
press Return
sleep 3.5 # the music fades, the intro plays again; no key sounds meanwhile
eventually 15 shows play_row 0.02 || fail "END GAME did not return to the main menu"

press Down # Replays
press Down # Credits
press Return
eventually 15 shows heading 0.03 || fail "Credits did not open"
press space
eventually 15 lacks heading 0.002 || fail "a key did not leave the credits"
eventually 15 shows credits_row 0.02 || fail "not back in the main menu"

geometry=$(xdotool getwindowgeometry "$w" | grep Geometry)
[ "$geometry" = "  Geometry: 800x600" ] || fail "the window is not 800x600 at first: $geometry"
press Down   # Options
press Return # Options: Controls selected
press Down   # Display
press Return # Display: Water Detail selected
press Down   # Smooth Motion
press Down   # Render Scale
press Down   # Pause When Unfocused
press Down   # Display Resolution
press Return # 1024 x 768
press Down   # Display mode
press Down   # Apply Changes
press Return
resized() {
  w=$(xdotool search --name '^Kelvaris$' | head -n 1)
  geometry=$(xdotool getwindowgeometry "$w" | grep Geometry)
  [ "$geometry" = "  Geometry: 1024x768" ]
}
eventually 15 resized || fail "the window did not change size: $geometry"
xdotool windowfocus --sync "$w" 2>/dev/null
press Return # Go Back, selected once "Apply Changes" went
press Down   # Display to Sound
press Down   # Save Replays
press Down   # Go Back
press Return # the main menu
press Down   # Options to Quit
press Return
wait_for_exit
[ "$status" = 0 ] || { cat "$scratch/stderr" >&2; fail "exit status $status"; }

options=$scratch/data/options.txt
grep -qx 'window-width 1024' "$options" || fail "options.txt does not hold the window's new width"
grep -qx 'window-height 768' "$options" || fail "options.txt does not hold the window's new height"
grep -qx 'fullscreen-enabled 0' "$options" || fail "options.txt lost the windowed mode"
[ "$(head -n 1 "$scratch/data/highscores.txt")" = "KEL 2 3 100000" ] || fail "highscores.txt not written"
[ "$(wc -l < "$scratch/data/highscores.txt")" = 10 ] || fail "highscores.txt does not hold ten lines"

# The music: loud through the game and the pause, then a fade to silence
# within about a second of END GAME, not a cut and not music on the title.
# Loudness of each tenth of a second, from the 16-bit stereo samples:
offset=$(grep -obUa data "$wave" | head -n 1 | cut -d: -f1)
[ -n "$offset" ] || fail "nothing heard"
od -An -v -t d2 -w4 -j $((offset + 8)) "$wave" |
  awk '{ s += ($1 < 0 ? -$1 : $1); n++; if (n == 4410) { printf "%d\n", s / n; s = 0; n = 0 } }' > "$scratch/levels"
awk '
  { level[NR] = $1 }
  END {
    # The longest loud stretch: the game and the pause. A busy machine may
    # leave a gap of a few tenths in the music; such gaps do not end it.
    best = 0; run = 0; gap = 0
    for (i = 1; i <= NR; i++) {
      if (level[i] > 400) { run += gap + 1; gap = 0; if (run > best) { best = run; end = i } }
      else if (run > 0 && gap < 3) gap++
      else { run = 0; gap = 0 }
    }
    if (best < 40) { print "music heard for " best / 10 " s only"; exit 1 }
    # A fade, not a cut: the music itself grows louder and softer, so take
    # its loudest tenth in the second and a half before the end, and look for
    # tenths on the way down at between 5 % and 60 % of it. The game lowers
    # the gain tick by tick over about a second, so there are several such
    # tenths even when a busy machine runs a few ticks at once; a cut leaves
    # one at most, the tenth it falls in.
    peak = 0; for (i = end - 25; i <= end - 10; i++) if (level[i] > peak) peak = level[i]
    falling = 0
    for (i = end - 12; i <= end + 2 && i <= NR; i++)
      if (level[i] > peak * 0.05 && level[i] < peak * 0.6) falling++
    if (falling < 2) { print "no fade: " falling " tenths between full (" peak ") and silence"; exit 1 }
    # Then two seconds of quiet on the title.
    quiet = 0; for (i = end + 5; i < end + 25 && i <= NR; i++) if (level[i] > 200) quiet++
    if (end + 25 > NR) { print "recording ended during the fade"; exit 1 }
    if (quiet > 0) { print "music still playing after END GAME"; exit 1 }
  }' "$scratch/levels" || fail "the music did not fade out after END GAME"
echo "ok"
