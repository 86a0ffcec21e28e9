#!/usr/bin/env bash
# Makes, where the caches do not hold them yet, the slow parts of the release that are made once:
# the Debian 11 build root, the libraries for both targets (deps.sh) and the viewer roots of every
# Debian release the check tries (roots.sh). The release scripts make whatever is missing
# themselves; this lets CI start it all while its tests run. Prints nothing on success.
#
#   tools/release/prepare.sh        (as root: debootstrap, chroot)
set -euo pipefail
cd "$(dirname "$0")/../.."
# shellcheck source=tools/release/common.sh
source tools/release/common.sh
need_root "to make the Debian roots (debootstrap, chroot)"

logs=$(mktemp -d)
cleanup() {
  # Each root maker runs in a session of its own and is stopped as a whole, which removes its
  # unfinished root.
  stop_groups
  rm -rf -- "$logs"
}
trap cleanup EXIT
trap 'exit 130' INT
trap 'exit 143' TERM

step "installing the packages the release needs"
./tools/install-deps.sh release >/dev/null
# shellcheck source=tools/release/roots.sh
source tools/release/roots.sh

# The viewer roots are mostly downloading and unpacking: they are made beside the compiling.
for suite in "${viewer_suites[@]}"; do
  start_group "$suite" bash -c 'source tools/release/roots.sh && viewer_root root "$1"' sh "$suite" \
    >/dev/null 2>"$logs/$suite"
done
step "making the Debian 11 build root"
build_root sysroot
step "building the libraries"
tools/release/deps.sh linux-x86_64 >/dev/null
tools/release/deps.sh windows-x86_64 >/dev/null
step "making the viewer roots"
status=0
for suite in "${viewer_suites[@]}"; do
  wait_group "$suite" || { status=1; cat "$logs/$suite" >&2; }
done
exit "$status"
