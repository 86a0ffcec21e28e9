# Minimal Debian roots for trying the release where nothing was installed, kept in a cache folder
# outside the clone (CI clones afresh, the roots are slow to make): sourced by the release check.
#
#   viewer_root SUITE   prints the path of SUITE's viewer root, making it first if needed
#   in_root ROOT CMD... runs CMD in ROOT as root, in a mount and process namespace of its own
#
# A viewer root is debootstrap's minbase plus what a desktop always has (GL, X and Wayland client
# libraries, the sound servers' clients, GLib) and a virtual screen with Mesa's GL driver and a
# clock that can be sped up; nothing that building the show needs.

roots_cache=${DEMO_ROOTS_CACHE:-/var/cache/demo-release-roots}
debian_mirror=${DEBIAN_MIRROR:-http://deb.debian.org/debian}

desktop_packages() {
  local asound=libasound2 glib=libglib2.0-0
  [[ $1 == bookworm ]] || { asound=libasound2t64; glib=libglib2.0-0t64; }
  echo libgl1 libegl1 libgbm1 libx11-6 libx11-xcb1 libxext6 libxcursor1 libxi6 libxfixes3 \
    libxrandr2 libxrender1 libxss1 libxinerama1 libxxf86vm1 libxkbcommon0 libwayland-client0 \
    libwayland-cursor0 libwayland-egl1 "$asound" libpulse0 libdbus-1-3 "$glib" libexpat1 libffi8 \
    libbsd0 xvfb xauth libgl1-mesa-dri faketime
}

in_root() {
  local root=$1
  shift
  # The mounts vanish with the namespace and every process started inside ends with it, so an
  # interrupted check leaves nothing mounted or running.
  unshare --mount --pid --fork --propagation private --kill-child sh -c '
    root=$1; shift
    mount -t proc proc "$root/proc" && mount --rbind /dev "$root/dev" &&
      exec chroot "$root" /usr/bin/env -i PATH=/usr/sbin:/usr/bin:/sbin:/bin HOME=/root LANG=C.UTF-8 "$@"
  ' sh "$root" "$@"
}

# Made under a temporary name and renamed when complete, so an interrupted build is never reused.
# The package list is part of the name: changing it makes a new root.
viewer_root() {
  local suite=$1 packages key root tmp
  packages=$(desktop_packages "$suite")
  key=$(sha256sum <<<"$packages" | cut -c1-12)
  root=$roots_cache/$suite-viewer-$key
  if [[ ! -d $root ]]; then
    mkdir -p "$roots_cache"
    tmp=$(mktemp -d "$roots_cache/.$suite-XXXXXX")
    echo "Making a minimal Debian $suite root in $root (once; a few minutes)" >&2
    debootstrap --variant=minbase "$suite" "$tmp" "$debian_mirror" >"$tmp.log" 2>&1 ||
      { echo "debootstrap failed, see $tmp.log" >&2; rm -rf -- "$tmp"; return 1; }
    # shellcheck disable=SC2086
    in_root "$tmp" sh -c "DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends $packages && apt-get clean" \
      >>"$tmp.log" 2>&1 || { echo "installing into the $suite root failed, see $tmp.log" >&2; rm -rf -- "$tmp"; return 1; }
    mv -- "$tmp" "$root" && rm -f -- "$tmp.log"
  fi
  echo "$root"
}
