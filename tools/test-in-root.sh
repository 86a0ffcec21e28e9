#!/usr/bin/env bash
# Runs tests of this tree in a minimal Debian root with only the test packages installed, to try
# the versions another Debian release ships (emscripten, Chromium, GLFW, Mesa, apitrace).
#
#   tools/test-in-root.sh SUITE [CTEST_REGEX [TARGET...]]
#   tools/test-in-root.sh --make-root SUITE     only makes the root (CI makes it while it compiles)
#
# e.g. tools/test-in-root.sh trixie '^web_page$' native_frames: runs the tests matching the regular
# expression (all without one), having built the given targets (all without any).
#
# Runs as root (debootstrap, chroot). The root is debootstrap's minbase plus what
# `tools/install-deps.sh test` installs there; it is made once and kept in DEMO_TEST_ROOTS_CACHE
# (default /var/cache/demo-test-roots), outside the clone, under a name made from the suite and the
# package list, so a changed list makes a new root. The tree is copied (without .git and build
# folders) to build-SUITE/src/ and built there, in build-SUITE/src/build/; the root itself stays
# untouched.
set -euo pipefail
cd "$(dirname "$0")/.."
repo=$PWD
usage="usage: tools/test-in-root.sh [--make-root] SUITE [CTEST_REGEX [TARGET...]]"
make_only=0
if [[ ${1:-} == --make-root ]]; then
  make_only=1
  shift
fi
[[ $# -ge 1 && ( $make_only -eq 0 || $# -eq 1 ) ]] || { echo "$usage" >&2; exit 2; }
suite=$1
regex=${2:-}
targets=("${@:3}")
cache=${DEMO_TEST_ROOTS_CACHE:-/var/cache/demo-test-roots}
mirror=${DEBIAN_MIRROR:-http://deb.debian.org/debian}

fail() {
  echo "test-in-root: $*" >&2
  exit 1
}
[[ $(id -u) -eq 0 ]] || fail "needs root for debootstrap and chroot"
# debootstrap comes with the release check's packages.
tools/install-deps.sh release

making=""
child=""
cleanup() { [[ -z $making ]] || rm -rf --one-file-system -- "$making"; }
# The long steps run in namespaces that end, with everything in them, when their unshare ends.
stop() {
  trap - EXIT
  # unshare waits out SIGTERM and SIGINT for its child; SIGKILL ends it, and the namespace with it.
  [[ -z $child ]] || { kill -KILL "$child" 2>/dev/null; wait "$child" || true; }
  cleanup
  exit "$1"
}
# Waited for in the background, so that a signal stops it at once.
run() {
  "$@" &
  child=$!
  wait "$child"
}
trap cleanup EXIT
trap 'stop 130' INT
trap 'stop 143' TERM

# Runs a command in ROOT as root, in mount and process namespaces of their own: the mounts vanish
# with them and every process started inside ends with them, so nothing is left mounted or running.
# /dev/shm is the root's own: its process ids start again at 1, and a name made from one (as
# faketime's are) must not meet what a host process of that id left there. BIND, if not empty, is
# mounted at /src.
in_root() {
  local root=$1 bind=$2
  shift 2
  exec unshare --mount --pid --fork --propagation private --kill-child sh -c '
    root=$1 bind=$2; shift 2
    mount -t proc proc "$root/proc" && mount --rbind /dev "$root/dev" &&
      mount -t tmpfs tmpfs "$root/dev/shm" && mount -t tmpfs tmpfs "$root/tmp" &&
      { [ -z "$bind" ] || { mkdir -p "$root/src" && mount --bind "$bind" "$root/src"; }; } &&
      exec chroot "$root" /usr/bin/env -i PATH=/usr/sbin:/usr/bin:/sbin:/bin HOME=/root LANG=C.UTF-8 \
        CI="${CI:-}" DEMO_TEST_RUN="${DEMO_TEST_RUN:-}" "$@"
  ' sh "$root" "$bind" "$@"
}

packages=$(tools/install-deps.sh --list test)
key=$(printf '%s\n%s\n' "$suite" "$packages" | sha256sum | cut -c1-12)
root=$cache/$suite-test-$key
mkdir -p "$cache"
exec 9>"$cache/.lock"
flock 9
if [[ ! -d $root ]]; then
  # Made under a temporary name and renamed when complete, so an interrupted build is never reused;
  # what a killed one left is removed here, under the lock.
  find "$cache" -mindepth 1 -maxdepth 1 -name ".$suite-*" -type d -exec rm -rf --one-file-system -- {} +
  # The downloaded packages are kept beside the roots for the next one.
  making=$(mktemp -d "$cache/.$suite-XXXXXX")
  log=$cache/$suite-test.log
  mkdir -p "$cache/debs-$suite/partial"
  echo "test-in-root: making a minimal Debian $suite root with the test packages in $root (once; log: $log)" >&2
  run unshare --mount --pid --fork --kill-child --propagation private \
    debootstrap --variant=minbase --cache-dir="$cache/debs-$suite" "$suite" "$making" "$mirror" \
    >"$log" 2>&1 || fail "debootstrap failed, see $log"
  cp tools/install-deps.sh "$making/root/install-deps.sh"
  run unshare --mount --pid --fork --kill-child --propagation private bash -c "$(declare -f in_root)"'
    mount --bind "$1" "$2/var/cache/apt/archives" && in_root "$2" "" /root/install-deps.sh test' \
    sh "$cache/debs-$suite" "$making" >>"$log" 2>&1 ||
    fail "installing the test packages into the $suite root failed, see $log"
  rm -f -- "$making/root/install-deps.sh"
  mv -- "$making" "$root"
  making=""
  # Roots made from an older package list are of no further use.
  find "$cache" -mindepth 1 -maxdepth 1 -name "$suite-test-*" ! -name "${root##*/}" -type d \
    -exec rm -rf --one-file-system -- {} +
fi
flock -u 9
[[ $make_only -eq 0 ]] || exit 0

# A copy of the tree, so the build inside the root never meets this machine's build folders.
work=$repo/build-$suite
mkdir -p "$work/src"
find "$work/src" -mindepth 1 -maxdepth 1 ! -name build -exec rm -rf -- {} +
tar -C "$repo" --exclude-vcs --anchored --exclude='./build*' -cf - . | tar -C "$work/src" -xf -

run in_root "$root" "$work/src" bash -c '
  set -euo pipefail
  cd /src
  cmake -S . -B build -DCMAKE_BUILD_TYPE=Release -DDEMO_TESTS=ON >/dev/null
  regex=$1
  shift
  cmake --build build -j"$(nproc)" ${1:+--target "$@"}
  cd build
  ctest --output-on-failure ${regex:+-R "$regex"}
' sh "$regex" "${targets[@]}"
