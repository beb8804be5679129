#!/usr/bin/env bash
# A game kept as a replay, as a player meets it: a short game played with
# the keys (W A S D) and the mouse (pointer and button) on the game's own X
# display, to its end; its name entered in the high scores; then "Replays"
# in the main menu, the newest replay watched at x4 to its end, and the list
# comes back without a word of the playback leaving the recorded game. After
# the game quits: the replay's final score is the one the high-score table
# got, --verify-replay says the replay reproduces its game (status 0), and a
# copy with one byte of its events changed (a movement key let go, through
# replaytool) is refused with status 1, naming the check after that tick.
set -u
. "$(dirname "$0")/common.bash"
tools=$(dirname "$game")/tools
replaytool=$tools/replaycheck/replaytool
[ -x "$replaytool" ] || fail "needs replaytool (build with KELVARIS_TOOLS=ON)"
copy_data
# A wave of jarheads that hunt the ship down: three ships go in half a
# minute or so, and the game is over. (A replay needs the game's data as it
# was: this copy's levels are the ones every check below reads.)
cat > "$scratch/data/level-0.txt" <<'EOF_LEVEL'
wave {
  label hunters
  max-foes 16
  arena { verts [ -7 -5.5, 7 -5.5, 7 5.5, -7 5.5 ] center 0 0 }
  events [
    circle { foe-type 6 foe-count 12 time 30 radius 5 },
    circle { foe-type 1 foe-count 30 time 200 radius 5 },
  ]
}
EOF_LEVEL
# A table of games of -1 points: any game makes it and asks for a name.
for i in 1 2 3 4 5 6 7 8 9 10; do echo "ZZZ 1 1 -1"; done > "$scratch/data/highscores.txt"
# Keyboard and mouse controls in an 800 x 600 window.
write_options 1
start_focused_game
hold() { xdotool keydown "$1"; sleep "$2"; xdotool keyup "$1"; }
point() { xdotool mousemove --window "$w" "$1" "$2"; }

orange='r>0.8&&g>0.45&&g<0.75&&b<0.35'
red='r>0.8&&g<0.45&&b<0.45'
entry_title() { fraction 400 30 200 62 "$orange"; }  # "YOU GOT A HIGH SCORE!"
list_title() { fraction 200 36 300 40 "$orange"; }   # "REPLAYS"
replay_label() { fraction 160 28 320 566 "$red"; }   # "REPLAY  x4" under the game
replays_row() { fraction 150 36 20 199 "$yellow"; }  # "Replays" highlighted in the main menu

point 400 300
eventually 15 shows play_row 0.02 || fail "no main menu"
press Return
sleep 4 # get ready: the ship arrives at the centre

# Fly with the keys while the mouse aims about the arena and fires.
xdotool mousedown 1
xdotool keydown d
for xy in "600 200" "650 300" "600 450" "400 500"; do point $xy; sleep 0.3; done
xdotool keyup d
xdotool keydown w
for xy in "200 450" "150 300" "200 150" "400 100"; do point $xy; sleep 0.3; done
xdotool keyup w
hold a 0.7
xdotool mouseup 1
hold s 0.5
point 400 300

# The hunters end the game; its score takes a place in the table.
eventually 150 shows entry_title 0.02 || { cat "$scratch/stderr" >&2; fail "the game did not end with a high score"; }
press Return; press Return; press Return # A, A, A
for key in Down Down Down Right Down Right Return; do press $key; done # to ACCEPT!
eventually 15 lacks entry_title 0.005 || fail "the name was not taken"
eventually 15 shows play_row 0.02 || fail "no main menu after the name"

replays=("$scratch"/data/replays/*.kvr)
[ ${#replays[@]} = 1 ] && [ -f "${replays[0]}" ] || fail "not one replay kept: ${replays[*]}"
replay=${replays[0]}

press Down   # Replays
press Return
eventually 15 shows list_title 0.05 || fail "Replays did not open the list"
press Return # the newest, chosen as the list opens
eventually 15 shows replay_label 0.01 || fail "the replay did not start"
lacks list_title 0.01 || fail "the list still shows during the playback"
press Right
press Right  # x4
eventually 90 shows list_title 0.05 || fail "the playback did not end in the list"
grep -q "left the recorded game" "$scratch/stderr" && fail "the playback left the game: $(cat "$scratch/stderr")"
press Escape
eventually 15 shows replays_row 0.02 || fail "Escape did not leave the list"
stop_game

# The game's score as the table kept it, and the replay's.
read -r name _ _ score < "$scratch/data/highscores.txt"
[ "$name" = AAA ] || fail "the table's first row is not the game's: $(head -n 1 "$scratch/data/highscores.txt")"
info=$("$replaytool" info "$replay") || fail "replaytool cannot read the replay"
grep -q "with $score points; name \"AAA\"" <<<"$info" || fail "the replay does not end with $score points: $(sed -n 4p <<<"$info")"

cd "$scratch" || fail "no scratch folder"
out=$("$game" --verify-replay "$replay" 2>&1)
[ $? = 0 ] || fail "--verify-replay refused the replay: $out"
grep -q "final score $score\$" <<<"$out" || fail "--verify-replay reached another score: $out"

changed=$("$replaytool" let-go "$replay" "$scratch/changed.kvr") || fail "replaytool let-go: $changed"
tick=$(sed -n 's/^tick \([0-9]*\):.*/\1/p' <<<"$changed")
out=$("$game" --verify-replay "$scratch/changed.kvr" 2>&1)
[ $? = 1 ] || fail "--verify-replay took the changed replay: $out"
found=$(sed -n 's/.*differs from the recorded game at tick \([0-9]*\)$/\1/p' <<<"$out")
[ -n "$found" ] || fail "--verify-replay named no tick: $out"
# The first check (after ticks 29, 59, ...) from the changed tick on.
[ "$found" = $((tick / 30 * 30 + 29)) ] || fail "changed on tick $tick, found at tick $found"
echo "ok"
