#!/usr/bin/env bash
# The Windows build under Wine beside the native show, on a virtual 1600x900 screen with Mesa's
# llvmpipe: first the frame rate per phase, each drawn by its build's capture host offscreen on a
# stepped clock (1/60 s per frame, no waiting), what Wine's translation costs on this machine; then
# the whole show paced at 60 frames a second as run.exe plays it (--fps 60 --desktop), native and
# Windows one after the other on one screen, with the intervals between the pictures reaching the
# screen by part of the show (bench/frame_watch.cpp). Needs the release made first
# (tools/release/make-release.sh): the Windows archive, its build (for its capture host) and the
# native build beside it. Wine runs in a fresh prefix in a temporary folder. bench/README.md tells
# what the figures mean.
#   bench/wine.sh [SECONDS]   (seconds measured per phase, default 5; the paced part takes 4 minutes)
set -euo pipefail
cd "$(dirname "$0")/.."
repo=$PWD
seconds=${1:-5}
archive=$repo/build/release/demo-windows-x86_64.zip
native=$repo/build-release/native
windows=$repo/build-release/windows-x86_64
[[ -f $archive && -f $native/CMakeCache.txt && -f $windows/CMakeCache.txt ]] ||
  { echo "wine bench: no release here; make it with tools/release/make-release.sh" >&2; exit 1; }
./tools/install-deps.sh test
cmake --build "$native" -j"$(nproc)" --target capture_host show_parts >/dev/null
cmake --build "$windows" -j"$(nproc)" --target capture_host >/dev/null
# The frame watcher is the benchmark's: built beside it, in release mode (bench/run.sh).
cmake -S . -B build-bench -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build build-bench -j"$(nproc)" --target frame_watch >/dev/null
frame_watch=$repo/build-bench/bench/frame_watch

scratch=$(mktemp -d "${TMPDIR:-/tmp}/wine bench.XXXXXX")
cleanup() {
  WINEPREFIX=$scratch/wine-prefix wineserver -k 2>/dev/null || true
  rm -rf -- "$scratch"
}
trap cleanup EXIT
trap 'exit 130' INT
trap 'exit 143' TERM

# Each part of the show from its sample second.
parts=$("$native/tools/show_parts")
mapfile -t names < <(awk '$1 == "part" { print $2 }' <<<"$parts")
mapfile -t starts < <(awk '$1 == "part" { print $5 }' <<<"$parts")

unzip -q "$archive" -d "$scratch"
unpacked=$scratch/$(basename -- "$archive" .zip)
export WINEPREFIX=$scratch/wine-prefix WINEDEBUG=-all WINEDLLOVERRIDES='mscoree,mshtml='
# Under Wine the show draws through the host's Mesa, which allocates with the Wine process's own C
# library: the heap the native show keeps with mallopt (keepFreedHeap, app/platform_linux.cpp) is
# kept here through glibc's tunable, or every text frame faults its memory in afresh. A Windows
# GL driver is not Mesa on glibc, so the Windows build has nothing to set. Only Wine gets it: the
# native show and the virtual screen run as bench/run.sh runs them.
wine_heap=GLIBC_TUNABLES=glibc.malloc.trim_threshold=$((64 << 20))
wineboot -i >/dev/null 2>&1

# A capture host's frames a second from its report: the frames over the time spent drawing them
# (the rasteriser's finish included, the read-back not).
drawing_rate() { awk '$1 == "frames" { n = $2 } $1 == "render_seconds" { s = $2 } END { printf "%.1f", n / s }' "$1"; }

# The frame rates of the phases starting at the given seconds, drawn by each build's capture host
# in its show folder for SECONDS from there, start-up held. Prints "FROM NATIVE_FPS WINE_FPS" per
# phase. Runs on the virtual screen, which Wine draws through.
phase_rates() {
  local from capture
  for from in "$@"; do
    capture=(--fps 60 --from "$from" --to "$(awk -v a="$from" -v b="$seconds" 'BEGIN { print a + b }')" --hold-start-up)
    (cd "$native/show" && "$native/tools/capture_host" "${capture[@]}" --report "$scratch/native-report")
    (cd "$unpacked" && env "$wine_heap" wine "$windows/tools/capture_host.exe" "${capture[@]}" \
      --report "$(winepath -w "$scratch/wine-report")")
    echo "$from $(drawing_rate "$scratch/native-report") $(drawing_rate "$scratch/wine-report")"
  done
  # Wine's own processes end before the screen does, which they would otherwise complain about.
  wineserver -k
}

echo "Measuring the native show and the Windows build under Wine (${seconds} s per phase)..."
export -f drawing_rate phase_rates
export seconds native unpacked windows scratch wine_heap
"$repo/tools/with-xvfb.sh" bash -c 'set -e; phase_rates "$@"' sh "${starts[@]}" >"$scratch/rates"

printf '%-12s %6s %8s %8s   (frames a second)\n' phase second native wine
while read -r from native_fps wine_fps; do
  printf '%-12s %6s %8s %8s\n' "${names[0]}" "$from" "$native_fps" "$wine_fps"
  names=("${names[@]:1}")
done <"$scratch/rates"

echo "Playing the whole show paced at 60, native and under Wine (about 4 minutes)..."
# run.exe waits for demo.exe and passes its status on.
"$repo/tools/with-xvfb.sh" bash -c '
  set -e
  (cd "$1/show" && SDL_AUDIODRIVER=dummy "$3" 60 -- ./demo --fps 60 --desktop) >"$4/native-paced"
  (cd "$2" && SDL_AUDIODRIVER=dummy "$3" 60 -- env "$5" wine run.exe) >"$4/wine-paced"
  wineserver -k' sh "$native" "$unpacked" "$frame_watch" "$scratch" "$wine_heap"

echo
echo "Paced at 60 (one frame 16.667 ms): intervals between pictures reaching the screen, in ms"
# Each file: a line per part (name, intervals, median, 99th percentile, maximum, missed, missed
# after its first second), then "whole FRAMES SECONDS EXPECTED".
awk 'NR == FNR { native[$1] = $0; next }
  FNR == 1 { printf "%-13s | %6s %8s %7s %7s %6s | %6s %8s %7s %7s %6s\n", "", "native", "median", "p99", "max",
             "missed", "wine", "median", "p99", "max", "missed" }
  { split(native[$1], n, " ") }
  $1 == "whole" { printf "whole show: native %d frames in %.3f s (%.3f a second), Windows %d in %.3f s (%.3f a second)\n",
                  n[2], n[3], (n[2] - 1) / n[3], $2, $3, ($2 - 1) / $3; next }
  { printf "%-13s | %6s %8s %7s %7s %6s | %6s %8s %7s %7s %6s\n", $1, n[2], n[3], n[4], n[5], n[6], $2, $3, $4, $5, $6 }' \
  "$scratch/native-paced" "$scratch/wine-paced"
