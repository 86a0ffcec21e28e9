#!/usr/bin/env bash
# ./play.sh with stand-ins for the install script, cmake, the show and the capture: help and
# refusals come at once, with or without a display, installing and building nothing; without a
# display --fps goes to the capture as the show would read it; with one, the options reach the show
# exactly. Given the built show and capture, play.sh's refusals are held against their own answers.
#
#   play_script_test.sh [DEMO CAPTURE]
set -euo pipefail
root=$(realpath "$(dirname "$0")/../..")
real_demo=${1:-}
real_capture=${2:-}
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
no_display_fps="play.sh: no display, so the show would be recorded to a video, which takes --fps from 1 to 240"
check - 0 "$usage_end" "" --help
check :9 0 "$usage_end" "" --fps 60 -h --window
check - 0 "$usage_end" "" --window --help
check - 2 "" "$no_display, not '--window'" --fps 30 --window
check - 2 "" "$no_display, not '--mute'" --mute
check - 2 "" "$no_display_fps, not '0'" --fps 000
check - 2 "" "$no_display_fps, not '500'" --fps 500
check - 0 "capture[../demo.mp4]" ""
check - 0 "capture[--fps][30][../demo.mp4]" "" --fps 0030
check - 0 "capture[--fps][24][../demo.mp4]" "" --fps=0060 --fps 24 --
check - 0 "capture[--fps][240][../demo.mp4]" "" --fps 240
check :9 0 "demo[--fps][60][--desktop][--window][--fps=0][--mute][--fps][1000][--]" "" --window --fps=0 --mute --fps 1000 --
[[ $(head -n 1 "$work/log" 2>/dev/null) == install-deps.sh ]] || fail "the show started without the install script first"

# What the show itself refuses is refused with or without a display, in the show's words, before
# anything is installed; the built show, given, answers the same.
refused() {  # the answer, then the arguments
  local answer=$1
  shift
  for display in - :9; do check "$display" 2 "" "play.sh: $answer" "$@"; done
  [[ -n $real_demo ]] || return 0
  local got
  got=$("$real_demo" "$@" 2>&1 >/dev/null | head -n 1) || true
  [[ $got == "demo: $answer" ]] || fail "the show answers$(printf ' %q' "$@") with '$got', play.sh with '$answer'"
}
refused "--fps needs a number of frames per second" --fps
refused "--fps takes a whole number from 0 to 1000, not 'abc'" --fps abc
refused "--fps takes a whole number from 0 to 1000, not '1001'" --fps=1001
refused "--fps takes a whole number from 0 to 1000, not ''" --fps=
refused "--fps takes a whole number from 0 to 1000, not '-3'" --fps -3
refused "--fps takes a whole number from 0 to 1000, not '100000'" --window --fps 100000
refused "--fps takes a whole number from 0 to 1000, not 'a\x0ab'" --fps $'a\nb'
refused "unknown option 'x'" --mute x --help
refused "unknown option ''" ""
refused "unexpected argument 'x'" -- x

# The capture takes the rates play.sh lets through without a display, and no others.
if [[ -n $real_capture ]]; then
  for rate in 0 1 240 241; do
    play_takes=1
    env -u DISPLAY -u WAYLAND_DISPLAY PATH="$work/bin:$PATH" "$clone/play.sh" --fps "$rate" >/dev/null 2>&1 || play_takes=0
    capture_takes=1
    "$real_capture" --fps "$rate" --from 0 --to 0 "$work/x.mp4" 2>"$work/capture-err" >/dev/null || true
    grep -q -- '--fps' "$work/capture-err" && capture_takes=0
    [[ $play_takes == "$capture_takes" ]] || fail "--fps $rate: play.sh takes it: $play_takes, the capture: $capture_takes"
  done
fi
((failures == 0)) && echo "play.sh: all cases pass"
exit $((failures > 0))
