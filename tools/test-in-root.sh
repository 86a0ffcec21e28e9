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
# Runs as root (debootstrap, chroot). The root is debootstrap's minbase plus the packages
# `tools/install-deps.sh test` installs; it is made once and kept outside the clone by
# tools/debian-roots.sh, under a name made from the suite and the package list, so a changed list
# makes a new root. The tree is copied (without .git and build folders) to build-SUITE/src/ and
# built there, in build-SUITE/src/build/, which is /src inside the root; the root itself stays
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

fail() {
  echo "test-in-root: $*" >&2
  exit 1
}
[[ $(id -u) -eq 0 ]] || fail "needs root for debootstrap and chroot: run it as root, e.g. sudo $0"
trap 'echo "test-in-root: failed at line $LINENO: $BASH_COMMAND" >&2' ERR

child=""
# The tests run in namespaces that end, with everything in them, when their unshare ends.
stop() {
  # unshare waits out SIGTERM and SIGINT for its child; SIGKILL ends it, and the namespace with it.
  [[ -z $child ]] || { kill -KILL -- "-$child" 2>/dev/null; wait "$child" || true; }
  exit "$1"
}
trap 'stop 130' INT
trap 'stop 143' TERM

# debootstrap comes with the release check's packages.
tools/install-deps.sh release
# shellcheck source=tools/debian-roots.sh
source tools/debian-roots.sh
debian_root root "$suite" test "$(tools/install-deps.sh --list test | tr '\n' ' ')"
[[ $make_only -eq 0 ]] || exit 0

# A copy of the tree, so the build inside the root never meets this machine's build folders.
work=$repo/build-$suite
mkdir -p "$work/src"
find "$work/src" -mindepth 1 -maxdepth 1 ! -name build -exec rm -rf -- {} +
tar -C "$repo" --exclude-vcs --anchored --exclude='./build*' -cf - . | tar -C "$work/src" -xf -

# In a session of its own (and so a scheduling group, given this script's priority), waited for in
# the background, so that a signal stops it at once.
setsid bash -c '{ echo "$1" >/proc/self/autogroup; } 2>/dev/null; shift; source tools/debian-roots.sh && in_root "$@"' sh "$(nice)" --src "$work/src" "$root" bash -c '
  set -euo pipefail
  cd /src
  cmake -S . -B build -DCMAKE_BUILD_TYPE=Release -DDEMO_TESTS=ON >/dev/null
  regex=$1
  shift
  cmake --build build -j"$(nproc)" ${1:+--target "$@"}
  cd build
  ctest --output-on-failure ${regex:+-R "$regex"}
' sh "$regex" "${targets[@]}" &
child=$!
status=0
wait "$child" || status=$?
child=""
exit "$status"
