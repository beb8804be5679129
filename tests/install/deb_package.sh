#!/usr/bin/env bash
# cpack makes a Debian package of the installation: it holds the files an
# installation holds, under /usr, and depends on the libraries the game
# links and on Mesa's drivers.
set -u
. "$(dirname "$0")/common.bash"
(cd "$build_dir" && cpack -G DEB -B "$scratch/package" >"$scratch/cpack.log" 2>&1) ||
  { cat "$scratch/cpack.log" >&2; fail "cpack failed"; }
debs=("$scratch"/package/kelvaris_*.deb)
[ ${#debs[@]} = 1 ] && [ -f "${debs[0]}" ] || fail "not one kelvaris_*.deb: ${debs[*]}"
deb=${debs[0]}
arch=$(dpkg --print-architecture)
version=$("$build_dir/kelvaris" --version | awk '{print $2}')
[ "$(basename "$deb")" = "kelvaris_${version}_${arch}.deb" ] || fail "named $(basename "$deb")"

field() { dpkg-deb -f "$deb" "$1"; }
[ "$(field Package)" = kelvaris ] || fail "Package: $(field Package)"
[ "$(field Version)" = "$version" ] || fail "Version: $(field Version)"
[ "$(field Architecture)" = "$arch" ] || fail "Architecture: $(field Architecture)"
[ "$(field Section)" = games ] || fail "Section: $(field Section)"
[ -n "$(field Maintainer)" ] || fail "no Maintainer"
field Description | head -n 1 | grep -q 'arena shooter' || fail "Description: $(field Description)"
depends=$(field Depends)
for lib in libc6 libstdc++6 libglew2.2 libopenal1 libpng16-16 libvorbisfile3 libgl1 libglu1-mesa \
    libgl1-mesa-dri libsdl2-2.0-0; do
  echo "$depends" | tr ',|' '\n\n' | awk '{print $1}' | grep -qxF "$lib" || fail "Depends lacks $lib: $depends"
done
if echo "$depends" | grep -qE 'libsdl1\.2'; then fail "Depends names SDL 1.2: $depends"; fi

# The contents: every file of an installation, nothing under another prefix,
# owned by root.
dpkg-deb -c "$deb" >"$scratch/contents"
listed=$(awk '$1 !~ /^d/ {print $6}' "$scratch/contents" | sed 's|^\./||' | sort)
for f in "${expected_files[@]}"; do
  echo "$listed" | grep -qx "$f" || fail "the package lacks $f"
done
diff <(shipped_data | sed 's|^|usr/share/kelvaris/|') <(echo "$listed" | grep '^usr/share/kelvaris/') ||
  fail "the package's share/kelvaris differs from the shipped data"
outside=$(echo "$listed" | grep -v '^usr/')
[ -z "$outside" ] || fail "files outside /usr: $outside"
awk '{print $2}' "$scratch/contents" | grep -qv '^root/root$' && fail "files not owned by root"
grep -q '^-rwxr-xr-x .* \./usr/bin/kelvaris$' "$scratch/contents" || fail "usr/bin/kelvaris is not mode 755"
echo "ok"
