# Minimal Debian roots kept in a cache folder outside the clone (CI clones afresh, the roots are
# slow to make): sourced by the release build and the release check.
#
#   viewer_suites       the Debian releases the release check tries the archive in
#   viewer_root SUITE   prints the path of SUITE's viewer root, making it first if needed
#   build_root          prints the path of the Debian 11 root that the Linux release is built
#                       against (its sysroot), making it first if needed
#   in_root ROOT CMD... runs CMD in ROOT as root, in a mount and process namespace of its own
#
# A viewer root is debootstrap's minbase plus what a desktop always has (GL, X and Wayland client
# libraries, the sound servers' clients, GLib) and a virtual screen with Mesa's GL driver and a
# clock that can be sped up; nothing that building the show needs. The build root is minbase plus
# the C and C++ development files and the headers of the display and sound libraries that GLFW and
# SDL build against; its absolute symbolic links are made relative, so it works as a sysroot.

roots_cache=${DEMO_ROOTS_CACHE:-/var/cache/demo-release-roots}
debian_mirror=${DEBIAN_MIRROR:-http://deb.debian.org/debian}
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

in_root() {
  local root=$1
  shift
  # The mounts vanish with the namespace and every process started inside ends with it, so an
  # interrupted check leaves nothing mounted or running. /dev/shm is the root's own: process ids
  # start again at 1 here, and faketime names its shared memory after its own.
  unshare --mount --pid --fork --propagation private --kill-child sh -c '
    root=$1; shift
    mount -t proc proc "$root/proc" && mount --rbind /dev "$root/dev" &&
      mount -t tmpfs tmpfs "$root/dev/shm" && exec chroot "$root" /usr/bin/env -i PATH=/usr/sbin:/usr/bin:/sbin:/bin HOME=/root LANG=C.UTF-8 "$@"
  ' sh "$root" "$@"
}

# Absolute symbolic links inside ROOT point at the host once ROOT is used from outside as a
# sysroot: each becomes the relative link to the same place inside ROOT.
relative_links() {
  local root=$1 link target
  while IFS= read -r -d '' link; do
    target=$(readlink -- "$link")
    ln -sfn -- "$(realpath -s -m --relative-to="$(dirname -- "$link")" -- "$root$target")" "$link"
  done < <(find "$root" -xdev -type l -lname '/*' -print0)
}

# cached_root SUITE KIND PACKAGES [FINISH]: made under a temporary name and renamed when complete;
# an interrupted build removes its temporary root, and one left by a killed build is removed by
# the next. The package list is part of the name: changing it makes a new root. FINISH, a
# function, runs on the temporary root before the rename.
cached_root() {
  local suite=$1 kind=$2 packages=$3 finish=${4:-} key root
  key=$(sha256sum <<<"$suite $kind $packages $finish" | cut -c1-12)
  root=$roots_cache/$suite-$kind-$key
  if [[ ! -d $root ]]; then
    mkdir -p "$roots_cache/.debs-$suite"
    (
      exec 8>"$root.lock"
      flock 8
      [[ ! -d $root ]] || exit 0
      find "$roots_cache" -maxdepth 1 -name ".$suite-$kind-$key-*" -exec rm -rf -- {} +
      tmp=$(mktemp -d "$roots_cache/.$suite-$kind-$key-XXXXXX")
      chmod 755 "$tmp"
      log=$tmp.log
      trap 'rm -rf -- "$tmp"' EXIT
      trap 'rm -f -- "$log"; echo "making the Debian $suite $kind root: interrupted; nothing was kept" >&2; exit 130' INT
      trap 'rm -f -- "$log"; echo "making the Debian $suite $kind root: stopped; nothing was kept" >&2; exit 143' TERM
      echo "Making a minimal Debian $suite $kind root in $root (once; a few minutes)" >&2
      # In a mount namespace of its own, so that an interrupted debootstrap leaves nothing mounted;
      # one at a time per suite, since two would unpack into the same package cache.
      flock "$roots_cache/.debs-$suite.lock" unshare --mount --propagation private \
        debootstrap --variant=minbase --cache-dir="$roots_cache/.debs-$suite" "$suite" "$tmp" "$debian_mirror" >"$log" 2>&1 ||
        { echo "debootstrap of Debian $suite failed, see $log" >&2; exit 1; }
      # shellcheck disable=SC2086
      in_root "$tmp" sh -c "DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends $packages && apt-get clean" \
        >>"$log" 2>&1 || { echo "installing into the Debian $suite $kind root failed, see $log" >&2; exit 1; }
      [[ -z $finish ]] || "$finish" "$tmp" >>"$log" 2>&1 ||
        { echo "finishing the Debian $suite $kind root failed, see $log" >&2; exit 1; }
      mv -T -- "$tmp" "$root"
      rm -f -- "$log"
    ) || return
  fi
  echo "$root"
}

viewer_root() {
  cached_root "$1" viewer "$(desktop_packages "$1")"
}

build_root() {
  cached_root bullseye build "$(build_packages)" relative_links
}
