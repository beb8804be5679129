# Shared by ./play and ./run-tests: the one list of Debian packages the game
# needs, and the helpers that install what is missing and build the tree.

# What the game needs to build and run.
BUILD_PACKAGES=(
  g++ cmake make pkg-config
  libsdl2-dev libgl-dev libglu1-mesa-dev libglew-dev
  libopenal-dev libpng-dev libvorbis-dev zlib1g-dev
  libfreetype-dev
)

# What the test suite needs on top: a real X server with Mesa's software
# renderer, input injection, window captures (ImageMagick's import) for the
# black-box tests, Xlib's headers for the tool that reads the game's window
# (and, with the shared-memory extension's, for startbench's picture watch),
# the font the art generator rasterises, and for the installation tests the
# desktop entry and AppStream validators, man to render the manual page and
# dpkg-shlibdeps for the package's dependencies.
TEST_PACKAGES=(
  libgtest-dev xvfb xauth xdotool x11-utils libgl1-mesa-dri libx11-dev libxext-dev
  fonts-play imagemagick openbox
  desktop-file-utils appstream man-db dpkg-dev
)

# What the fuzz targets need on top (tools/fuzz/run-fuzzers): clang with
# libFuzzer and the sanitizer runtimes.
FUZZ_PACKAGES=(
  clang libclang-rt-14-dev
)

# Installs every named package that is not installed yet, as root directly or
# through sudo.
install_packages() {
  local missing=() p
  for p in "$@"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
  done
  [ ${#missing[@]} -eq 0 ] && return 0
  echo "Installing: ${missing[*]}"
  local sudo=()
  if [ "$(id -u)" -ne 0 ]; then
    command -v sudo >/dev/null || { echo "need root or sudo to install ${missing[*]}" >&2; return 1; }
    sudo=(sudo)
  fi
  export DEBIAN_FRONTEND=noninteractive
  "${sudo[@]}" apt-get update -q || return 1
  "${sudo[@]}" apt-get install -y -q --no-install-recommends "${missing[@]}"
}

# Configures and builds into the given folder; further arguments go to cmake.
build_tree() {
  local dir=$1; shift
  cmake -S . -B "$dir" "$@" || return 1
  cmake --build "$dir" -j "$(nproc)"
}
