#!/usr/bin/env bash
# ./play.sh with stand-ins for the install script, cmake, the show and the capture: ./play.sh --help
# answers at once from app/usage.txt, installing and building nothing; anything else is installed
# and built first and then goes, exactly as given, to the show or, without a display, to the
# capture (run from the clone's top folder), whose status play.sh returns. Given the built show
# and capture, a wrong option is answered by them, in their own words, through play.sh.
#
#   play_script_test.sh [DEMO CAPTURE]
set -euo pipefail
root=$(realpath "$(dirname "$0")/../..")
real_demo=${1:+$(realpath "$1")}
real_capture=${2:+$(realpath "$2")}
work=$(mktemp -d)
trap 'rm -rf -- "$work"' EXIT
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }

clone="$work/a clone"
mkdir -p "$clone/app" "$clone/tools" "$clone/build/show" "$work/bin"
cp "$root/play.sh" "$clone/"
# The usage is read from its file: a line that only the clone's copy has must show.
{ cat "$root/app/usage.txt"; echo "  (this clone's usage)"; } >"$clone/app/usage.txt"
stand_in() {  # path, what it runs after noting its call in the log
  printf '#!/bin/sh\necho "%s" >>"%s"\n%s\n' "${1##*/}" "$work/log" "$2" >"$1"
  chmod +x "$1"
}
# The show and the capture write down how they were called, one argument a line in brackets, and
# end with the status in STAND_IN_STATUS, saying so on standard error.
called='printf "[%s]\n" "$@" >"'$work/given'"; [ -z "$STAND_IN_STATUS" ] || { echo "refused" >&2; exit "$STAND_IN_STATUS"; }'
stand_in "$clone/tools/install-deps.sh" ':'
stand_in "$work/bin/cmake" '[ -z "$CMAKE_FAILS" ] || exit 1'
stand_in "$clone/build/show/demo" "$called"
stand_in "$clone/build/capture" "$called"

# Runs play.sh with a display (DISPLAY, WAYLAND_DISPLAY or - for none), then the arguments; the
# log of what ran, standard output, standard error and the status are left in $work.
run() {
  local display=$1
  shift
  rm -f "$work/log" "$work/given"
  status=0
  case $display in
    -) env -u DISPLAY -u WAYLAND_DISPLAY PATH="$work/bin:$PATH" "$clone/play.sh" "$@" ;;
    wayland-*) env -u DISPLAY WAYLAND_DISPLAY="$display" PATH="$work/bin:$PATH" "$clone/play.sh" "$@" ;;
    *) env -u WAYLAND_DISPLAY DISPLAY="$display" PATH="$work/bin:$PATH" "$clone/play.sh" "$@" ;;
  esac >"$work/out" 2>"$work/err" </dev/null || status=$?
  what="display $display${*:+,$(printf ' %q' "$@")}"
  ran=
  [[ ! -e $work/log ]] || ran=$(tr '\n' ' ' <"$work/log")
}

# The usage at once: play.sh's own lines, then the file's, whatever the display; nothing ran.
for display in - :9; do
  for asked in --help -h; do
    run "$display" "$asked"
    [[ $status == 0 ]] || fail "$what: status $status"
    [[ -z $ran ]] || fail "$what: ran ${ran}before answering"
    [[ ! -s $work/err ]] || fail "$what: standard error $(cat "$work/err")"
    head -n 1 "$work/out" | grep -q '^usage: ./play.sh' || fail "$what: does not open with play.sh's usage"
    [[ $(tail -n "$(wc -l <"$clone/app/usage.txt")" "$work/out") == "$(cat "$clone/app/usage.txt")" ]] ||
      fail "$what: does not end with app/usage.txt"
  done
done

# Any other command line is installed and built for, then handed on as it is: to the show after
# play.sh's defaults, or without a display to the capture after the video's name. Arguments that
# need quoting (spaces, a newline, an empty one, a glob) arrive unchanged.
tricky=(--window "two words" $'a\nb' "" "*" --help)
expect_run() {  # display, then the arguments play.sh is given; the expected run follows "::"
  local display=$1 arguments=() program
  shift
  while [[ $1 != "::" ]]; do arguments+=("$1"); shift; done
  program=$2
  shift 2
  run "$display" "${arguments[@]}"
  [[ $status == 0 ]] || fail "$what: status $status, standard error: $(cat "$work/err")"
  local build="install-deps.sh cmake cmake"
  [[ $program == capture ]] && build+=" cmake"
  [[ $ran == "$build $program " ]] || fail "$what: ran ${ran}not the install, the build and $program"
  [[ $(cat "$work/given") == "$(printf '[%s]\n' "$@")" ]] || fail "$what: $program was given $(tr '\n' ' ' <"$work/given")"
}
expect_run :9 :: demo --fps 60 --desktop
expect_run wayland-0 --fps=0 --mute :: demo --fps 60 --desktop --fps=0 --mute
expect_run :9 "${tricky[@]}" :: demo --fps 60 --desktop "${tricky[@]}"
expect_run - :: capture build/demo.mp4
expect_run - --fps 30 :: capture build/demo.mp4 --fps 30
expect_run - "${tricky[@]}" :: capture build/demo.mp4 "${tricky[@]}"
grep -q '^No display found' "$work/out" || fail "without a display play.sh does not say it records instead"

# Their refusal is play.sh's answer: their status and words; a failed build starts neither.
for display in - :9; do
  STAND_IN_STATUS=2 run "$display" --bogus
  [[ $status == 2 && $(cat "$work/err") == refused ]] || fail "$what: status $status and '$(cat "$work/err")', not the refusal"
  CMAKE_FAILS=1 run "$display" --window
  [[ $status != 0 && $ran != *demo* && $ran != *capture* ]] || fail "$what, failing build: status $status, ran $ran"
done

# The built show and capture, given, answer a wrong option through play.sh themselves.
refused() {  # display, program, status, the first line of standard error, then the arguments
  local display=$1 program=$2 expected_status=$3 expected=$4
  shift 4
  run "$display" "$@"
  [[ $status == "$expected_status" && $(head -n 1 "$work/err") == "$expected" ]] ||
    fail "$what, the real $program: status $status, '$(head -n 1 "$work/err")', not $expected_status, '$expected'"
}
if [[ -n $real_demo && -n $real_capture ]]; then
  printf '#!/bin/sh\nexec "%s" "$@"\n' "$real_demo" >"$clone/build/show/demo"
  printf '#!/bin/sh\nexec "%s" "$@"\n' "$real_capture" >"$clone/build/capture"
  # The capture's own usage line, as its --help gives it.
  usage_line=$("$real_capture" --help)
  refused :9 show 2 "demo: unknown option 'x'" --mute x
  refused :9 show 2 "demo: --fps takes a whole number from 0 to 1000, not 'a\x0ab'" --fps $'a\nb'
  refused :9 show 2 "demo: unexpected argument 'x y'" -- "x y"
  refused - capture 1 "capture: unknown option --window; $usage_line" --fps 30 --window
  refused - capture 1 "capture: --fps takes a whole number from 1 to 240, not '0'" --fps 0
  refused - capture 1 "capture: unknown option --fps=30; $usage_line" --fps=30
  run :9 --window --help
  [[ $status == 0 && $(tail -n 1 "$work/out") == "$(tail -n 1 "$root/app/usage.txt")" ]] ||
    fail "$what, the real show: status $status, not its usage"
fi

((failures == 0)) && echo "play.sh: all cases pass"
exit $((failures > 0))
