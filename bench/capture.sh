#!/usr/bin/env bash
# How fast the show records: the capture command over the whole show at 60 frames a second and
# 1600x900, beside its parts on their own (the show's host drawing and reading back, the same with
# the conversion to video colours, the encoder alone on frames written beforehand) and the unpaced
# show in a window. Each figure is show seconds per wall second (1.0: real time) and the processor
# time it took. Builds in build-bench/ as bench/run.sh does; bench/README.md tells more.
#
#   bench/capture.sh
#
# On a machine with more processors than the one to judge by, hand it fewer, llvmpipe included
# (it starts a thread per processor it sees otherwise):
#   taskset -c 0,1 env LP_NUM_THREADS=2 bench/capture.sh
set -euo pipefail
cd "$(dirname "$0")/.."
repo=$PWD
./tools/install-deps.sh test
cmake -S . -B build-bench -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build build-bench -j"$(nproc)" --target capture_tool frame_timing >/dev/null
build=$repo/build-bench
host=$build/tools/capture_host
parts=$("$build/tools/show_parts")
show_end=$(awk '$1 == "end" { print $2 }' <<<"$parts")
picture_size=$(awk '$1 == "size" { print $2 "x" $3 }' <<<"$parts")

work=$(mktemp -d "${TMPDIR:-/tmp}/capture bench.XXXXXX")
child=
cleanup() {
  [[ -z $child ]] || kill -- "-$child" 2>/dev/null || true
  wait 2>/dev/null || true
  rm -rf -- "$work"
}
trap cleanup EXIT
trap 'exit 130' INT
trap 'exit 143' TERM

# Runs a command in its own process group, in the background so that a signal ends it at once;
# sets `wall` and `cpu` (user and system seconds, its children included).
timed() {
  setsid /usr/bin/time -f '%e %U %S' -o "$work/time" "$@" &
  child=$!
  wait "$child"
  child=
  read -r wall user system <"$work/time"
  cpu=$(awk -v u="$user" -v s="$system" 'BEGIN { print u + s }')
}
# A row: what, then the show seconds covered and the frames drawn for them.
row() {
  awk -v what="$1" -v show="$2" -v frames="$3" -v wall="$wall" -v cpu="$cpu" 'BEGIN {
    printf "%-46s %7.1f %8.2f %7.2fx %8.1f %9.2f\n", what, show, wall, show / wall, cpu, 1000 * cpu / frames }'
}
report_figure() { awk -v key="$1" '$1 == key { print $2 }' "$work/report"; }
frames_of_show=$((show_end * 60))

echo "The whole show ($show_end s) at 60 frames a second, $picture_size, on $(nproc) processors:"
printf '%-46s %7s %8s %8s %8s %9s\n' "" "show s" "wall s" "speed" "CPU s" "CPU ms/f"

# The capture command as a person runs it, the clock held during start-up so that every run
# records the same frames.
CAPTURE_HOLD_START_UP=1 timed "$build/capture" "$work/show.mp4" >/dev/null 2>&1
row "capture (video of $(($(stat -c %s "$work/show.mp4") / 1024)) KiB)" "$show_end" "$frames_of_show"

# The show's host alone: drawing and reading back, with no encoder to wait for; then with the
# conversion to video colours as well, the frames thrown away.
cd "$build/show"
timed "$host" --fps 60 --from 0 --to "$show_end" --report "$work/report" --hold-start-up
row "show's host: draw, read back" "$show_end" "$frames_of_show"
render=$(report_figure render_seconds)
read_back=$(report_figure read_back_seconds)
timed "$host" --fps 60 --from 0 --to "$show_end" --frames /dev/null --report "$work/report" --hold-start-up 2>/dev/null
row "show's host: draw, read back, convert" "$show_end" "$frames_of_show"

# The encoder alone, as the capture runs it, on two seconds around each part's sample second,
# written to a file first.
: >"$work/frames.yuv"
sampled=0
while read -r _ _ _ _ sample; do
  "$host" --fps 60 --from $((sample - 1)) --to $((sample + 1)) --frames "$work/part.yuv" --report "$work/report" \
    --hold-start-up 2>/dev/null
  cat -- "$work/part.yuv" >>"$work/frames.yuv"
  sampled=$((sampled + 2))
done < <(grep '^part ' <<<"$parts")
rm -f -- "$work/part.yuv"
# The capture command's own encoder settings, as written in it.
read -r -a encoder < <(grep -o -- '-c:v libx264 [^\\]*' "$build/capture" | head -n 1)
timed ffmpeg -nostdin -v error -f rawvideo -pixel_format yuv420p -video_size "$picture_size" -framerate 60 \
  -i "$work/frames.yuv" "${encoder[@]}" -y "$work/encoded.mp4"
row "encoder alone (2 s of each part)" "$sampled" $((sampled * 60))
rm -f -- "$work/frames.yuv"

# The unpaced show in a window of a virtual screen, its frames counted: the rate the bare show
# draws at, as show seconds per wall second at 60 frames a second. ld.so splits LD_PRELOAD at
# spaces: the library goes by an inherited descriptor's name.
exec {timing_fd}<"$build/bench/libframe_timing.so"
BENCH_TIMING=$work/timing SDL_AUDIODRIVER=dummy \
  timed "$repo/tools/with-xvfb.sh" env LD_PRELOAD="/proc/self/fd/$timing_fd" ./demo >/dev/null 2>&1
frames=$(grep -c '^frame ' "$work/timing")
row "unpaced show in a window ($frames frames)" "$(awk -v f="$frames" 'BEGIN { print f / 60 }')" "$frames"
echo "The host's main thread: drawing $render s, reading back $read_back s (of the draw-and-read-back run)."
