#!/usr/bin/env bash
# The Windows build's frame rate per phase under Wine beside the native show's, both on the
# capture's clock (steps of 1/60 s, no waiting) on one virtual 1600x900 screen with Mesa's llvmpipe:
# what Wine's translation costs on this machine. Needs the release made first
# (tools/release/make-release.sh): the Windows archive, its build (for the clock DLL) and the native
# build beside it. Wine runs in a fresh prefix in a temporary folder.
#   bench/wine.sh [SECONDS]   (seconds measured per phase, default 5)
set -euo pipefail
cd "$(dirname "$0")/.."
repo=$PWD
seconds=${1:-5}
archive=$repo/build/release/demo-windows-x86_64.zip
native=$repo/build-release/native
windows=$repo/build-release/windows-x86_64
[[ -f $archive && -f $native/CMakeCache.txt && -f $windows/CMakeCache.txt ]] ||
  { echo "wine bench: no release here; make it with tools/release/make-release.sh" >&2; exit 1; }
cmake --build "$native" -j"$(nproc)" --target virtual_clock >/dev/null
cmake --build "$windows" -j"$(nproc)" --target wine_clock >/dev/null

scratch=$(mktemp -d "${TMPDIR:-/tmp}/wine bench.XXXXXX")
cleanup() {
  WINEPREFIX=$scratch/wine-prefix wineserver -k 2>/dev/null || true
  rm -rf -- "$scratch"
}
trap cleanup EXIT
trap 'exit 130' INT
trap 'exit 143' TERM

# One show second inside each phase: credits, greetings, the cube show's three stages, the lamp scene.
names=(credits greetings cubes-1 cubes-2 cubes-3 lamp)
starts=(2 19 30 45 60 80)

unzip -q "$archive" -d "$scratch"
unpacked=$scratch/$(basename -- "$archive" .zip)
cp -- "$windows/tools/xinput1_4.dll" "$unpacked/"
export WINEPREFIX=$scratch/wine-prefix WINEDEBUG=-all WINEDLLOVERRIDES='mscoree,mshtml=;xinput1_4=n'
wineboot -i >/dev/null 2>&1

echo "Measuring the native show and the Windows build under Wine (${seconds} s per phase)..."
# ld.so splits LD_PRELOAD at spaces and colons: the library goes by an inherited descriptor's name.
exec {clock_fd}<"$native/tools/libvirtual_clock.so"
(cd "$native/show" && "$repo/tools/with-xvfb.sh" "$repo/bench/phase_fps.sh" "$seconds" "${starts[@]}" -- \
  env LD_PRELOAD="/proc/self/fd/$clock_fd" ./demo) >"$scratch/native"
# Wine's own processes end before the screen does, which they would otherwise complain about.
(cd "$unpacked" && "$repo/tools/with-xvfb.sh" bash -c '"$@" && wineserver -k' sh \
  "$repo/bench/phase_fps.sh" "$seconds" "${starts[@]}" -- wine demo.exe) >"$scratch/wine"

printf '%-10s %6s %8s %8s   (frames a second)\n' phase second native wine
paste -d' ' "$scratch/native" "$scratch/wine" | while read -r from native_fps _ wine_fps; do
  printf '%-10s %6s %8s %8s\n' "${names[0]}" "$from" "$native_fps" "$wine_fps"
  names=("${names[@]:1}")
done
