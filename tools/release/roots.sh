# The release's Debian roots (tools/debian-roots.sh makes and keeps them): sourced by the release
# build and the release check.
#
#   viewer_suites           the Debian releases the release check tries the archive in
#   viewer_root VAR SUITE   sets VAR to the path of SUITE's viewer root, making it first if needed
#   build_root VAR          sets VAR to the path of the Debian 11 root that the Linux release is
#                           built against (its sysroot), making it first if needed
#
# A viewer root is debootstrap's minbase plus what a desktop always has (GL, X and Wayland client
# libraries, the sound servers' clients, GLib) and a virtual screen with Mesa's GL driver and a
# clock that can be sped up; nothing that building the show needs. The build root is minbase plus
# the C and C++ development files and the headers of the display and sound libraries that GLFW and
# SDL build against; its absolute symbolic links are made relative, so it works as a sysroot.
# Either is held for the rest of the calling shell's life, so no pruning removes it meanwhile.

# shellcheck source=tools/debian-roots.sh
source "$(dirname -- "${BASH_SOURCE[0]}")/../debian-roots.sh"
# shellcheck disable=SC2034  # used by those who source this
viewer_suites=(bullseye bookworm trixie)

desktop_packages() {
  local asound=libasound2 glib=libglib2.0-0 ffi=libffi8
  case $1 in
    bullseye) ffi=libffi7 ;;
    bookworm) ;;
    *) asound=libasound2t64 glib=libglib2.0-0t64 ;;
  esac
  echo libgl1 libegl1 libgbm1 libx11-6 libx11-xcb1 libxext6 libxcursor1 libxi6 libxfixes3 \
    libxrandr2 libxrender1 libxss1 libxinerama1 libxxf86vm1 libxkbcommon0 libwayland-client0 \
    libwayland-cursor0 libwayland-egl1 "$asound" libpulse0 libdbus-1-3 "$glib" libexpat1 "$ffi" \
    libbsd0 xvfb xauth libgl1-mesa-dri faketime
}

build_packages() {
  echo libc6-dev libstdc++-10-dev libgl-dev libx11-dev libxrandr-dev libxinerama-dev \
    libxcursor-dev libxi-dev libxext-dev libxfixes-dev libxrender-dev libxkbcommon-dev \
    libasound2-dev libpulse-dev libglm-dev libstb-dev
}

viewer_root() {
  debian_root "$1" "$2" viewer "$(desktop_packages "$2")"
}

build_root() {
  debian_root "$1" bullseye build "$(build_packages)" --sysroot
}
