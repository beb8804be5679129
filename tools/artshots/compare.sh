#!/usr/bin/env bash
# compare.sh BEFORE_DIR AFTER_DIR OUT_DIR: before-and-after sheets from two
# runs of artshots (say on the data folder of main and on yours). For every
# picture it writes OUT_DIR/NAME: the rectangle of crops.txt from both runs,
# enlarged to 320 pixels and side by side, before on the left; and three
# sheets of those pairs: models.png (the ship and the eight foes),
# explosion.png (the death frame by frame) and title.png (the whole window).
# Needs ImageMagick.
set -eu
[ $# -eq 3 ] || { sed -n 2,8p "$0"; exit 2; }
before=$1 after=$2 out=$3
mkdir -p "$out"

pair() { # name x y w h size
  local name=$1 geometry="$4x$5+$2+$3" size=$6
  for side in before after; do
    local dir=$before
    [ "$side" = after ] && dir=$after
    convert "$dir/$name" -crop "$geometry" +repage -resize "${size}x${size}" \
      -gravity north -background '#202020' -fill white -pointsize 14 \
      -splice 0x20 -annotate +0+2 "$side: ${name%.png}" "$out/.$side.png"
  done
  convert "$out/.before.png" "$out/.after.png" -background '#202020' -splice 4x0 +append \
    "$out/$name"
  rm -f "$out/.before.png" "$out/.after.png"
}

while read -r name x y w h; do
  if [ "$w" -ge 800 ]; then
    pair "$name" "$x" "$y" "$w" "$h" 600
  else
    pair "$name" "$x" "$y" "$w" "$h" 320
  fi
done <"$after/crops.txt"

sheet() { # output pictures...
  local target=$1
  shift
  local present=()
  for p in "$@"; do [ -f "$out/$p" ] && present+=("$out/$p"); done
  if [ ${#present[@]} -gt 0 ]; then
    montage "${present[@]}" -tile 2x -geometry +4+4 -background '#101010' "$out/sheet-$target.png"
  fi
}
sheet models ship.png foe-sitting-duck.png foe-fast-duck.png foe-jarhead.png \
  foe-fast-jarhead.png foe-bomber.png foe-brute.png foe-evolved-duck.png foe-ninja.png
sheet explosion $(cd "$out" && ls explosion-*.png 2>/dev/null)
sheet title title-fading.png title.png
echo "sheets in $out"
