#!/usr/bin/env bash
# cmake --install lays out what a Linux desktop expects, and the desktop
# entry, the AppStream metadata and the manual page pass their validators.
set -u
. "$(dirname "$0")/common.bash"
install_into_scratch
root=$scratch/root
for f in "${expected_files[@]}"; do
  [ -f "$root/$f" ] || fail "missing $f"
done
[ -x "$root/usr/bin/kelvaris" ] || fail "the game is not executable"

# share/kelvaris holds exactly the shipped data: no options or high scores
# of a developer's runs, nothing missing.
diff <(shipped_data) <(cd "$root/usr/share/kelvaris" && find . -type f | sed 's|^\./||' | sort) ||
  fail "share/kelvaris differs from the shipped data"
# Everyone may read what is installed.
bad=$(find "$root" ! -perm -o=r)
[ -z "$bad" ] || fail "not readable by everyone: $bad"

for size in 48 128 256; do
  got=$(png_size "$root/usr/share/icons/hicolor/${size}x${size}/apps/$app_id.png")
  [ "$got" = "${size}x${size}" ] || fail "the ${size} px icon is $got"
done

desktop-file-validate "$root/usr/share/applications/$app_id.desktop" >"$scratch/desktop.log" 2>&1 ||
  { cat "$scratch/desktop.log" >&2; fail "desktop-file-validate"; }
[ ! -s "$scratch/desktop.log" ] || { cat "$scratch/desktop.log" >&2; fail "desktop-file-validate warns"; }
grep -qx 'Exec=kelvaris' "$root/usr/share/applications/$app_id.desktop" || fail "Exec is not kelvaris"
grep -qx "Icon=$app_id" "$root/usr/share/applications/$app_id.desktop" || fail "Icon is not $app_id"

appstreamcli validate --no-net "$root/usr/share/metainfo/$app_id.metainfo.xml" >"$scratch/appstream.log" 2>&1 ||
  { cat "$scratch/appstream.log" >&2; fail "appstreamcli validate"; }
grep -E '^[EW]:' "$scratch/appstream.log" && fail "appstreamcli reports errors or warnings"
version=$("$root/usr/bin/kelvaris" --version | awk '{print $2}')
grep -q "<release version=\"$version\"" "$root/usr/share/metainfo/$app_id.metainfo.xml" ||
  fail "the metadata's release is not $version"

# The manual page renders without a warning and says what a player needs.
LC_ALL=C.UTF-8 MANWIDTH=80 man --warnings -l "$root/usr/share/man/man6/kelvaris.6.gz" \
  >"$scratch/man.txt" 2>"$scratch/man.log" || { cat "$scratch/man.log" >&2; fail "man -l"; }
[ ! -s "$scratch/man.log" ] || { cat "$scratch/man.log" >&2; fail "the manual page has warnings"; }
for section in NAME SYNOPSIS DESCRIPTION OPTIONS CONTROLS FILES ENVIRONMENT "EXIT STATUS"; do
  grep -qx "$section" "$scratch/man.txt" || fail "the manual page has no $section"
done
for word in -dump-yuv -dump-stick -playback-stick --help --version \
    kelvaris/options.txt kelvaris/highscores.txt "~/.local/share" /usr/share/kelvaris "Kelvaris $version"; do
  grep -qF -- "$word" "$scratch/man.txt" || fail "the manual page does not mention $word"
done
echo "ok"
