#!/usr/bin/env bash
# The release's launcher `run`: it starts the demo in the demo's own folder whether called by a
# path from another folder or through a symbolic link, passes the options on after its default
# pace, and hands back the demo's exit status. The demo here is a stand-in that reports its
# folder and arguments.
set -euo pipefail
launcher=$(realpath "$(dirname "$0")/../../tools/release/run")
work=$(mktemp -d)
trap 'rm -rf -- "$work"' EXIT
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }

release="$work/a release folder"
mkdir -p "$release" "$work/elsewhere" "$work/bin"
cp "$launcher" "$release/run"
printf '#!/bin/sh\necho "$PWD|$*"\nexit "${DEMO_STATUS:-0}"\n' >"$release/demo"
chmod +x "$release/demo"
ln -s "$release/run" "$work/bin/play-demo"
ln -s ../bin/play-demo "$work/elsewhere/link-to-link"

# how it is called (from $work/elsewhere), options, what the demo must see
while IFS='|' read -r call options expected; do
  # shellcheck disable=SC2086
  got=$(cd "$work/elsewhere" && eval "$call" $options 2>&1) || true
  [[ $got == "$release|$expected" ]] || fail "$call $options: the demo saw '$got', not '$release|$expected'"
done <<'CASES'
"../a release folder/run"||--fps 60
"$work/bin/play-demo"||--fps 60
./link-to-link|--window --mute|--fps 60 --window --mute
./link-to-link|--fps 30|--fps 60 --fps 30
CASES

status=0
(cd "$work/elsewhere" && DEMO_STATUS=255 ./link-to-link >/dev/null) || status=$?
[[ $status -eq 255 ]] || fail "the demo's exit status 255 came back as $status"

((failures == 0)) && echo "launcher: all cases pass"
exit $((failures > 0))
