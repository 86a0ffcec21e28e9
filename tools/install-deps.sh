#!/usr/bin/env bash
# Installs the Debian packages that one use of this repository needs, and nothing more; does
# nothing when they are all present already.
#
#   tools/install-deps.sh play|test|web|release|fuzz
#   tools/install-deps.sh --list USE     prints USE's packages, one a line, and installs nothing
#
#   play     build and play the show; with no display (neither DISPLAY nor WAYLAND_DISPLAY set)
#            also Mesa's EGL and software renderer and ffmpeg, since ./play.sh then records a
#            video instead
#   test     build everything and run the tests and the benchmark: screenshots, key presses, clock
#            control, GL call streams, sound and video
#   web      build the show as a browser page (emscripten) and run it in headless chromium and in
#            Firefox ESR on a virtual screen (node drives both)
#   release  build the release archives and try them: in minimal Debian roots (Linux), under Wine
#            on a virtual screen (Windows, cross-built with mingw-w64)
#   fuzz     build the readers' fuzz targets with clang and its sanitizer runtimes (tests/fuzz)
#
# Runs apt-get as root, or through sudo for another user; without sudo it says what is missing
# and stops.
set -euo pipefail

usage="usage: tools/install-deps.sh [--list] play|test|web|release|fuzz"
build=(
  cmake g++ make pkg-config python3-glad
  libglfw3-dev libegl-dev libglm-dev libfreetype-dev libstb-dev libsdl2-mixer-dev libmpg123-dev libasound2-dev
  libmp3lame-dev
  # the font the show writes its texts in
  fonts-dkg-handwriting
)
virtual_screen=(xvfb libgl1-mesa-dri)
# A recording draws with no window system: through Mesa's EGL, with its software renderer.
recording=(libegl-mesa0 libgl1-mesa-dri ffmpeg)
# The page is tested in both browsers: Firefox's WebGL needs a virtual screen, its sound a
# PulseAudio server (one with a null output, which the test starts).
browser_page=(emscripten chromium-headless-shell firefox-esr pulseaudio nodejs python3)
# The Windows archive: mingw-w64 of the POSIX thread model, zip, and Wine (64-bit only) to try it,
# with key presses and the frame comparison's Node.
windows_release=(g++-mingw-w64-x86-64-posix gcc-mingw-w64-x86-64-posix binutils-mingw-w64-x86-64 zip unzip
                 wine wine64 xdotool nodejs)

list_only=0
if [[ ${1:-} == --list ]]; then
  list_only=1
  shift
fi
[[ $# -eq 1 ]] || { echo "$usage" >&2; exit 2; }
case $1 in
  play)
    packages=("${build[@]}")
    if [[ -z ${DISPLAY:-} && -z ${WAYLAND_DISPLAY:-} ]]; then
      packages+=("${recording[@]}")
    fi
    ;;
  test)
    # libxdamage: the benchmark watches the pictures reach the screen
    packages=("${build[@]}" libgtest-dev nlohmann-json3-dev libx11-dev libxdamage-dev "${virtual_screen[@]}" "${recording[@]}" x11-apps x11-utils xdotool faketime apitrace strace imagemagick
              "${browser_page[@]}")
    ;;
  web)
    packages=("${build[@]}" "${browser_page[@]}" "${virtual_screen[@]}")
    ;;
  release)
    # the libraries are built from Debian's sources (dpkg-dev unpacks them) and the Linux show with
    # clang against a Debian 11 root
    packages=("${build[@]}" debootstrap xz-utils "${virtual_screen[@]}" faketime dpkg-dev clang lld ninja-build
              "${windows_release[@]}")
    ;;
  fuzz)
    packages=("${build[@]}" nlohmann-json3-dev clang libclang-rt-dev)
    ;;
  *) echo "$usage" >&2; exit 2 ;;
esac

if [[ $list_only -eq 1 ]]; then
  printf '%s\n' "${packages[@]}"
  exit 0
fi

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done
[[ ${#missing[@]} -eq 0 ]] && exit 0

as_root=()
if [[ $(id -u) -ne 0 ]]; then
  if ! command -v sudo >/dev/null; then
    echo "install-deps: these Debian packages are missing: ${missing[*]}" >&2
    echo "install-deps: there is no sudo to install them with; run this as root (su -) or install them:" >&2
    echo "  apt-get install --no-install-recommends ${missing[*]}" >&2
    exit 1
  fi
  as_root=(sudo)
fi
echo "Installing: ${missing[*]}"
export DEBIAN_FRONTEND=noninteractive
"${as_root[@]}" apt-get update -qq
"${as_root[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
