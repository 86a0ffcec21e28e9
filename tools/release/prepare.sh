#!/usr/bin/env bash
# Makes, where the caches do not hold them yet, the slow parts of the release that are made once:
# the Debian 11 build root, the libraries for both targets (deps.sh) and the viewer roots of every
# Debian release the check tries (roots.sh). The release scripts make whatever is missing
# themselves; this lets CI start it all while its tests run. Prints nothing on success.
#
#   tools/release/prepare.sh
set -euo pipefail
cd "$(dirname "$0")/../.."

./tools/install-deps.sh release >/dev/null
# shellcheck source=tools/release/roots.sh
source tools/release/roots.sh

logs=$(mktemp -d)
makers=()
cleanup() {
  # Each root maker runs in a session of its own and is stopped as a whole, which removes its
  # unfinished root.
  local pid
  for pid in "${makers[@]}"; do kill -TERM -- "-$pid" 2>/dev/null || true; done
  for pid in "${makers[@]}"; do wait "$pid" 2>/dev/null || true; done
  rm -rf -- "$logs"
}
trap cleanup EXIT
trap 'exit 130' INT
trap 'exit 143' TERM

# The viewer roots are mostly downloading and unpacking: they are made beside the compiling. A
# session of its own is a scheduling group of its own too, which would not keep this script's
# priority (CI runs it at the lowest) unless given it.
priority=$(nice)
for suite in "${viewer_suites[@]}"; do
  setsid bash -c '{ echo "$2" >/proc/self/autogroup; } 2>/dev/null
    source tools/release/roots.sh && viewer_root "$1"' sh "$suite" "$priority" >/dev/null 2>"$logs/$suite" &
  makers+=($!)
done
tools/release/deps.sh linux-x86_64 >/dev/null
tools/release/deps.sh windows-x86_64 >/dev/null
status=0
for i in "${!viewer_suites[@]}"; do
  wait "${makers[i]}" || { status=1; cat "$logs/${viewer_suites[i]}" >&2; }
done
makers=()
exit "$status"
