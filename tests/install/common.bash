# Helpers for the installation tests: install the built tree into a scratch
# folder as a packager would (DESTDIR) and list what an installation holds.
source_dir=$1
build_dir=$2
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT

fail() { echo "FAIL: $*" >&2; exit 1; }

# The app's id names its desktop entry, metadata and icons.
app_id=org.kelvaris.Kelvaris

# What an installation under the prefix /usr must hold besides the data.
expected_files=(
  usr/bin/kelvaris
  usr/share/applications/$app_id.desktop
  usr/share/metainfo/$app_id.metainfo.xml
  usr/share/icons/hicolor/48x48/apps/$app_id.png
  usr/share/icons/hicolor/128x128/apps/$app_id.png
  usr/share/icons/hicolor/256x256/apps/$app_id.png
  usr/share/man/man6/kelvaris.6.gz
  usr/share/kelvaris/settings.txt
  usr/share/kelvaris/level-0.txt
  usr/share/kelvaris/level-1.txt
  usr/share/kelvaris/virus.ogg
  usr/share/kelvaris/rirozid-font-licence.txt
)

# The files of data/ that the game ships: everything in the repository's
# data/ but what runs leave there.
shipped_data() {
  (cd "$source_dir/data" && find . -type f ! -name options.txt ! -name highscores.txt \
    ! -name '*.new' ! -name 'dump-*.bin' ! -name '*.swp' | sed 's|^\./||' | sort)
}

# Installs the build into $scratch/root with the prefix /usr.
install_into_scratch() {
  DESTDIR="$scratch/root" cmake --install "$build_dir" --prefix /usr >"$scratch/install.log" 2>&1 ||
    { cat "$scratch/install.log" >&2; fail "cmake --install failed"; }
}

# Width and height of a PNG file, from its header.
png_size() { od -An -tu1 -j16 -N8 "$1" | awk '{print $3*256+$4 "x" $7*256+$8}'; }
