#!/usr/bin/env bash
# ./play.sh with stand-ins for the install script, cmake, the show and the capture: help and
# refusals come at once, installing and building nothing; without a display --fps goes to the
# capture as the show would read it; with one, the options reach the show exactly.
set -euo pipefail
root=$(realpath "$(dirname "$0")/../..")
work=$(mktemp -d)
trap 'rm -rf -- "$work"' EXIT
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }

clone="$work/a clone"
mkdir -p "$clone/app" "$clone/tools" "$clone/build/show" "$work/bin"
cp "$root/play.sh" "$clone/"
cp "$root/app/usage.txt" "$clone/app/"
stand_in() {  # path, what it prints after noting its call in the log
  printf '#!/bin/sh\necho "%s" >>"%s"\n%s\n' "${1##*/}" "$work/log" "$2" >"$1"
  chmod +x "$1"
}
stand_in "$clone/tools/install-deps.sh" ':'
stand_in "$work/bin/cmake" ':'
stand_in "$clone/build/show/demo" 'printf "demo"; printf "[%s]" "$@"'
stand_in "$clone/build/capture" 'printf "capture"; printf "[%s]" "$@"'

# display (- for none), status, last line of standard output, standard error, then the arguments
check() {
  local display=$1 status=$2 expected_out=$3 expected_err=$4
  shift 4
  rm -f "$work/log"
  local got=0
  if [[ $display == - ]]; then
    env -u DISPLAY -u WAYLAND_DISPLAY PATH="$work/bin:$PATH" "$clone/play.sh" "$@" >"$work/out" 2>"$work/err" || got=$?
  else
    env -u WAYLAND_DISPLAY DISPLAY="$display" PATH="$work/bin:$PATH" "$clone/play.sh" "$@" >"$work/out" 2>"$work/err" || got=$?
  fi
  local what
  what="display $display,$(printf ' %q' "$@")"
  [[ $got == "$status" ]] || fail "$what: status $got, not $status"
  local out err
  out=$(tail -n 1 "$work/out")
  err=$(cat "$work/err")
  [[ $out == "$expected_out" ]] || fail "$what: standard output ends '$out', not '$expected_out'"
  [[ $err == "$expected_err" ]] || fail "$what: standard error '$err', not '$expected_err'"
  if ((status != 0)) || [[ $expected_out == "$usage_end" ]]; then
    [[ ! -e $work/log ]] || fail "$what: ran $(tr '\n' ' ' <"$work/log")before answering"
  fi
}

usage_end="  --         ends the options"
no_display="play.sh: no display, so the show would be recorded to a video, which takes only --fps"
check - 0 "$usage_end" "" --help
check :9 0 "$usage_end" "" --fps 60 -h --window
check - 0 "$usage_end" "" --window --help
check - 2 "" "$no_display, not '--window'" --fps 30 --window
check - 2 "" "$no_display, not '--mute'" --mute
check - 2 "" "$no_display, not 'x'" -- x
check - 2 "" "play.sh: --fps needs a number of frames per second" --fps
check - 2 "" "$no_display, not ''" ""
check - 0 "capture[../demo.mp4]" ""
check - 0 "capture[--fps][30][../demo.mp4]" "" --fps 0030
check - 0 "capture[--fps][24][../demo.mp4]" "" --fps=0060 --fps 24 --
check - 0 "capture[--fps][0][../demo.mp4]" "" --fps 000
check - 0 "capture[--fps][][../demo.mp4]" "" --fps ""
check :9 0 "demo[--fps][60][--desktop][--window][a b][][--fps= 1]" "" --window "a b" "" "--fps= 1"
[[ $(head -n 1 "$work/log" 2>/dev/null) == install-deps.sh ]] || fail "the show started without the install script first"

((failures == 0)) && echo "play.sh: all cases pass"
exit $((failures > 0))
