#!/usr/bin/env bash
# The unpacked Windows archive under Wine, on the virtual screen this runs on (check-windows.sh
# starts it with tools/with-xvfb.sh), each run beside the native show's:
#   - the whole show through run.exe from another folder, its clock sped up: status 0, same output;
#   - the command line: run.exe --mute (the whole show again), demo.exe --help (status 0, the
#     usage) and an option the show does not know (status 2, one line and the usage);
#   - Esc held down during the show: status 0;
#   - a start without the font: the native show's message and status;
#   - one frame of every phase at a show second and frame count, as the browser page is compared
#     (tests/windows/same_frames.js, with the page test's tolerance).
# The show's clock is the capture's: the preloaded library natively, the test clock DLL beside
# demo.exe under Wine, set by the same variables.
#
#   wine-checks.sh UNPACKED NATIVE_BUILD CLOCK_DLL SCRATCH
set -euo pipefail
unpacked=$1
native=$2
clock_dll=$3
scratch=$4
repo=$(cd "$(dirname "$0")/../.." && pwd)
# shellcheck source=tools/release/common.sh
source "$repo/tools/release/common.sh"
show_parts=$native/tools/show_parts
font=$("$show_parts" | awk '$1 == "font" { print $2 }')
speed=10
# ld.so splits LD_PRELOAD at spaces and colons: the library goes by an inherited descriptor's name.
exec {clock_fd}<"$native/tools/libvirtual_clock.so"
native_clock=/proc/self/fd/$clock_fd

export WINEPREFIX=$scratch/wine-prefix WINEDEBUG=-all SDL_AUDIODRIVER=dummy
# No Mono or Gecko installer while the prefix is made; the test clock before Wine's own
# controller library.
export WINEDLLOVERRIDES='mscoree,mshtml=;xinput1_4=n'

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

# Runs COMMAND in FOLDER, at most five minutes; $ran is its output, then its exit status.
ran=
run_in() {
  local folder=$1 status=0
  shift
  wait_for_no_window
  (cd "$folder" && exec timeout 300 "$@") >"$scratch/run.log" 2>&1 &
  child=$!
  wait "$child" || status=$?
  child=
  # Windows programs end their lines with CR LF; the words must be the same.
  ran=$(tr -d '\r' <"$scratch/run.log")$'\n'"status $status"
}

cp -- "$clock_dll" "$unpacked/"
mkdir -p "$scratch/elsewhere"

# The whole show, ten times as fast as real time.
step "the whole show"
run_in "$native/show" env CLOCK_SHIM_RATE=$speed LD_PRELOAD="$native_clock" ./demo --fps 60
expected=$ran
[[ $expected == $'\nstatus 0' ]] || fail "the native show itself did not play cleanly here: $expected"
run_in "$scratch/elsewhere" env CLOCK_SHIM_RATE=$speed wine "$unpacked/run.exe"
compare "the whole show through run.exe from another folder" "$expected" "$ran"

# The command line as the native show answers it: muted through the launcher (the native show
# given what the launcher gives), the usage, and an option it does not know.
step "the command line"
run_in "$native/show" env CLOCK_SHIM_RATE=$speed LD_PRELOAD="$native_clock" ./demo --fps 60 --desktop --mute
expected=$ran
[[ $expected == $'\nstatus 0' ]] || fail "the native show itself did not play cleanly muted here: $expected"
run_in "$scratch/elsewhere" env CLOCK_SHIM_RATE=$speed wine "$unpacked/run.exe" --mute
compare "run.exe --mute" "$expected" "$ran"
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
wait_for_no_window
(cd "$unpacked" && exec timeout 120 wine demo.exe >"$scratch/esc.log" 2>&1) &
child=$!
for _ in $(seq 600); do
  show_window && break
  sleep 0.1
done
sleep 3
xdotool keydown Escape
status=0
wait "$child" || status=$?
child=
xdotool keyup Escape
[[ $status -eq 0 ]] || fail "Esc: status $status (124: it did not end), output: $(cat "$scratch/esc.log")"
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

# One frame of every phase: the clock held at FROM until the first frame, then stepped by 1/60 s
# per frame; the frame on screen at AT is kept and the show closes after it.
step "one frame of every phase"
frames=$scratch/frames
mkdir -p "$frames"
while read -r phase from at; do
  mkdir -p "$frames/$phase-native" "$frames/$phase-wine"
  snapshot=(CLOCK_SHIM_START="$from" CLOCK_SHIM_RATE=0 CLOCK_SHIM_FPS=60 CAPTURE_SNAPSHOT_AT="$at"
            CAPTURE_END="$at.01")
  run_in "$native/show" env "${snapshot[@]}" CAPTURE_SNAPSHOT_DIR="$frames/$phase-native" \
    LD_PRELOAD="$native_clock" ./demo
  [[ $ran == $'\nstatus 0' && -f $frames/$phase-native/1.ppm ]] || fail "$phase: no native frame ($ran)"
  run_in "$unpacked" env "${snapshot[@]}" CAPTURE_SNAPSHOT_DIR="$(winepath -w "$frames/$phase-wine")" \
    wine demo.exe
  [[ $ran == $'\nstatus 0' && -f $frames/$phase-wine/1.ppm ]] || fail "$phase: no frame under Wine ($ran)"
  printf '%s\t%s\t%s\n' "$phase" "$frames/$phase-native/1.ppm" "$frames/$phase-wine/1.ppm"
done >"$frames/list" < <(node "$repo/tests/windows/same_frames.js" "$show_parts" --cases)
node "$repo/tests/windows/same_frames.js" "$show_parts" "$frames/list"
