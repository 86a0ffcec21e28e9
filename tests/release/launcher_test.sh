#!/usr/bin/env bash
# The release's launcher `run`: it starts the demo in the demo's own folder whether called by a
# path from another folder or through a symbolic link, passes the options on after its defaults
# exactly as given (spaces, empty arguments), and hands back the demo's exit status. The demo
# here is a stand-in that reports its folder and each argument in brackets.
set -euo pipefail
launcher=$(realpath "$(dirname "$0")/../../tools/release/run")
work=$(mktemp -d)
trap 'rm -rf -- "$work"' EXIT
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }

release="$work/a release folder"
mkdir -p "$release" "$work/elsewhere" "$work/bin"
cp "$launcher" "$release/run"
printf '#!/bin/sh\nprintf "%%s|" "$PWD"\nprintf "[%%s]" "$@"\nexit "${DEMO_STATUS:-0}"\n' >"$release/demo"
chmod +x "$release/demo"
ln -s "$release/run" "$work/bin/play-demo"
ln -s ../bin/play-demo "$work/elsewhere/link-to-link"

# Runs the launcher from $work/elsewhere by the path $1 with the rest as its arguments; the demo
# must have seen the arguments in `expected`.
expect() {
  local call=$1
  shift
  local got
  got=$(cd "$work/elsewhere" && "$call" "$@" 2>&1) || true
  [[ $got == "$release|$expected" ]] || fail "$call$(printf ' %q' "$@"): the demo saw '$got', not '$release|$expected'"
}

expected='[--fps][60][--desktop]' expect "../a release folder/run"
expected='[--fps][60][--desktop]' expect "$work/bin/play-demo"
expected='[--fps][60][--desktop][--window][--mute]' expect ./link-to-link --window --mute
expected='[--fps][60][--desktop][--fps][30]' expect ./link-to-link --fps 30
expected='[--fps][60][--desktop][a b][][--fps= 30 ][*]' expect ./link-to-link "a b" "" "--fps= 30 " "*"

status=0
(cd "$work/elsewhere" && DEMO_STATUS=255 ./link-to-link >/dev/null) || status=$?
[[ $status -eq 255 ]] || fail "the demo's exit status 255 came back as $status"

((failures == 0)) && echo "launcher: all cases pass"
exit $((failures > 0))
