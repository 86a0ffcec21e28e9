#!/usr/bin/env bash
# The unpacked Windows archive under Wine, on the virtual screen this runs on (check-windows.sh
# starts it with tools/with-xvfb.sh):
#   - the whole show through run.exe from another folder, in real time: no output, status 0;
#   - the command line: run.exe --mute ended with Esc a few seconds in (no output, status 0),
#     demo.exe --help (status 0, the native show's usage) and an option the show does not know
#     (status 2, the native show's line and usage);
#   - Esc held down during the show: status 0;
#   - a start without the font: the native show's message and status;
#   - one frame of every phase drawn by the Windows capture host against the native one's at the
#     same show second and frame count, as the browser page is compared
#     (tests/windows/same_frames.js, with the page test's tolerance);
#   - the Windows capture host at the launcher's rate ends with every frame of a short span.
# The capture hosts hold the show's clock in their own code: nothing is loaded into demo.exe.
#
#   wine-checks.sh UNPACKED NATIVE_BUILD WINDOWS_CAPTURE_HOST SCRATCH
set -euo pipefail
unpacked=$1
native=$2
windows_host=$3
scratch=$4
repo=$(cd "$(dirname "$0")/../.." && pwd)
# shellcheck source=tools/release/common.sh
source "$repo/tools/release/common.sh"
show_parts=$native/tools/show_parts
native_host=$native/tools/capture_host
font=$("$show_parts" | awk '$1 == "font" { print $2 }')

export WINEPREFIX=$scratch/wine-prefix WINEDEBUG=-all SDL_AUDIODRIVER=dummy
# No Mono or Gecko installer while the prefix is made.
export WINEDLLOVERRIDES='mscoree,mshtml='

# Every run waits in the background, so a signal ends it at once: the run, then Wine.
child=
stop() {
  [[ -z $child ]] || kill "$child" 2>/dev/null || true
  wineserver -k 2>/dev/null || true
}
trap stop EXIT
trap 'exit 130' INT
trap 'exit 143' TERM

# A fresh prefix (about 20 s). A crash ends the program instead of opening a dialog that waits.
step "making Wine's prefix"
wineboot -i >"$scratch/wineboot.log" 2>&1 || fail "wineboot failed to make Wine's prefix:
$(tail -n 20 "$scratch/wineboot.log")"
wine reg add 'HKCU\Software\Wine\WineDbg' /v ShowCrashDialog /t REG_DWORD /d 0 /f >"$scratch/reg.log" 2>&1 ||
  fail "turning Wine's crash dialog off failed: $(tail -n 20 "$scratch/reg.log")"

# The show's window, under Wine or native.
show_window() { xdotool search --onlyvisible --class '^(demo\.exe|GLFW-Application)$' >/dev/null 2>&1; }

# The X server tears an ended show's full-screen window down after the process is gone; a new
# window made before that can fail, so each show starts on a screen without one.
wait_for_no_window() {
  for _ in $(seq 100); do
    show_window || return 0
    sleep 0.1
  done
}

# Starts COMMAND in FOLDER in the background, for at most SECONDS, on a screen without a show's
# window; finish_run waits for it.
start_in() {
  local folder=$1 seconds=$2
  shift 2
  wait_for_no_window
  (cd "$folder" && exec timeout "$seconds" "$@") >"$scratch/run.log" 2>&1 &
  child=$!
}
# $ran: the run's output, then its exit status.
ran=
finish_run() {
  local status=0
  wait "$child" || status=$?
  child=
  # Windows programs end their lines with CR LF; the words must be the same.
  ran=$(tr -d '\r' <"$scratch/run.log")$'\n'"status $status"
}

# Runs COMMAND in FOLDER, at most five minutes; $ran as finish_run gives it.
run_in() {
  start_in "$1" 300 "${@:2}"
  finish_run
}

# Runs COMMAND in FOLDER until its window has been up for three seconds, then holds Esc down, as a
# person holds it, until it ends (at most two minutes); $ran as finish_run gives it.
esc_in() {
  start_in "$1" 120 "${@:2}"
  for _ in $(seq 600); do
    show_window && break
    sleep 0.1
  done
  sleep 3
  xdotool keydown Escape
  finish_run
  xdotool keyup Escape
}

# What the show gives when all is well, as the tests expect of the native show's own runs.
clean_run() {
  [[ $ran == $'\nstatus 0' ]] || fail "$1: expected no output and status 0, but got
$ran"
  echo "  $1: no output, status 0"
}

mkdir -p "$scratch/elsewhere"

# The whole show as a viewer plays it, in real time (about a minute and a half).
step "the whole show"
run_in "$scratch/elsewhere" wine "$unpacked/run.exe"
clean_run "the whole show through run.exe from another folder"

# The command line: muted through the launcher, then as the native show answers it: the usage,
# and an option it does not know.
step "the command line"
esc_in "$scratch/elsewhere" wine "$unpacked/run.exe" --mute
clean_run "run.exe --mute, ended with Esc"
run_in "$native/show" ./demo --help
usage=${ran%$'\n'status 0}
[[ $usage != "$ran" && $usage == usage:* ]] || fail "the native show's --help gives no usage and status 0: $ran"
run_in "$unpacked" wine demo.exe --help
compare "demo.exe --help" "$usage"$'\n'"status 0" "$ran"
run_in "$native/show" ./demo --no-such-option
expected=$ran
[[ $expected == "demo: "*$'\n'"$usage"$'\n'"status 2" && $(wc -l <<<"$expected") -eq $(($(wc -l <<<"$usage") + 2)) ]] ||
  fail "the native show does not answer an unknown option with one line, the usage and status 2: $expected"
run_in "$unpacked" wine demo.exe --no-such-option
compare "demo.exe --no-such-option" "$expected" "$ran"

# Esc, held down as a person holds it, once the show runs.
step "Esc"
esc_in "$unpacked" wine demo.exe
[[ ${ran##*$'\n'} == "status 0" ]] || fail "Esc: ${ran##*$'\n'} (124: it did not end), output: ${ran%$'\n'*}"
echo "  Esc ends the show with status 0"

# No font: the native show's message and status.
step "a start without the font"
cp -a "$native/show" "$scratch/native without font"
cp -a "$unpacked" "$scratch/without font"
rm -- "$scratch/native without font/$font" "$scratch/without font/$font"
run_in "$scratch/native without font" ./demo
expected=$ran
run_in "$scratch/without font" wine demo.exe
compare "a start without the font" "$expected" "$ran"

# One frame of every phase, each capture host in the show's folder: the clock held at FROM until
# the first frame, then stepped by 1/60 s per frame; the frame on screen at AT is kept, and the
# host ends after it.
step "one frame of every phase"
frames=$scratch/frames
mkdir -p "$frames"
while read -r phase from at; do
  mkdir -p "$frames/$phase-native" "$frames/$phase-wine"
  capture=(--fps 60 --from "$from" --to "$at.01" --hold-start-up --sheet-at "$at")
  run_in "$native/show" "$native_host" "${capture[@]}" --sheet "$frames/$phase-native" \
    --report "$frames/$phase-native/report"
  [[ $ran == $'\nstatus 0' && -f $frames/$phase-native/1.ppm ]] || fail "$phase: no native frame ($ran)"
  run_in "$unpacked" wine "$windows_host" "${capture[@]}" --sheet "$(winepath -w "$frames/$phase-wine")" \
    --report "$(winepath -w "$frames/$phase-wine/report")"
  [[ $ran == $'\nstatus 0' && -f $frames/$phase-wine/1.ppm ]] || fail "$phase: no frame under Wine ($ran)"
  printf '%s\t%s\t%s\n' "$phase" "$frames/$phase-native/1.ppm" "$frames/$phase-wine/1.ppm"
done >"$frames/list" < <(node "$repo/tests/windows/same_frames.js" "$show_parts" --cases)
node "$repo/tests/windows/same_frames.js" "$show_parts" "$frames/list"

# The launcher asks for 60 frames a second, whose wait keeps to the system's monotonic counter.
# Nothing replaces that counter any more (the capture host holds the show's clock in its own code),
# so the paced wait never meets a stepped clock; the host at that rate, its frames written out,
# must end with every frame of its span.
step "the capture host at the launcher's rate"
run_in "$unpacked" wine "$windows_host" --fps 60 --from 44 --to 45 --hold-start-up \
  --frames "$(winepath -w "$scratch/frames.i420")" --report "$(winepath -w "$scratch/pace-report")"
# Its output is its progress line; its report has Windows' line ends.
[[ ${ran##*$'\n'} == "status 0" ]] || fail "the capture host at 60 frames a second under Wine: $ran"
report=$(tr -d '\r' <"$scratch/pace-report")
delivered=$(awk '$1 == "frames" { print $2 }' <<<"$report")
expected=$(awk '$1 == "expected" { print $2 }' <<<"$report")
frame_bytes=$("$show_parts" | awk '$1 == "size" { print $2 * $3 * 3 / 2 }')
bytes=$(stat -c %s -- "$scratch/frames.i420" 2>/dev/null || echo none)
[[ $expected =~ ^[1-9][0-9]*$ && $delivered == "$expected" && $bytes == $((expected * frame_bytes)) ]] ||
  fail "the capture host at 60 frames a second under Wine wrote $delivered of $expected frames ($bytes bytes)"
rm -- "$scratch/frames.i420"
echo "  the capture host at 60 frames a second ends with all its $delivered frames"
