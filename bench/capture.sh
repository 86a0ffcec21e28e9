#!/usr/bin/env bash
# Capture throughput: the whole show at 60 frames per second, 1600x900, recorded the capture host's
# way (tools/capture/capture_host.cpp: offscreen, frames read back through pixel-pack buffers, the
# encoder fed by a thread of its own) and the earlier way (the unchanged show in a window on a
# virtual screen with the clock library preloaded: every frame swapped to the screen, read back at
# the swap and flipped by ffmpeg), side by side in one run, beside the capture host with no encoder,
# the show swapping to its window with no read-back, and the encoder alone on the show's frames.
#
#   bench/capture.sh [BUILD]     BUILD: a release build folder of this tree (default build-bench),
#                                built here first
#
# Prints one row per run: wall seconds, show seconds per wall second (x real time), frames per
# second, the encoder's CPU seconds, and for the capture host where its main thread's time went.
set -euo pipefail
cd "$(dirname "$0")/.."
build=$(realpath -m -- "${1:-build-bench}")
cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build "$build" -j2 --target capture_tool virtual_clock >/dev/null

host=$build/tools/capture_host
clock_library=$build/tools/libvirtual_clock.so
with_xvfb=$PWD/tools/with-xvfb.sh
show_end=$("$build/tools/show_parts" | awk '$1 == "end" { print $2 }')
fps=60
encode=(-c:v libx264 -preset veryfast -crf 18 -pix_fmt yuv420p)

work=$(mktemp -d)
encoder_pid=
stop() {
  if [[ -n $encoder_pid ]]; then kill "$encoder_pid" 2>/dev/null || true; fi
  wait 2>/dev/null || true
  rm -rf -- "$work"
}
trap stop EXIT
trap 'exit 130' INT
trap 'exit 143' TERM

now() { date +%s.%N; }
calc() { awk "BEGIN { printf \"%.2f\", $1 }"; }
report_value() { awk -v k="$1" '$1 == k { print $2 }' "$work/report"; }

# The encoder on a pipe, as the capture runs it; its CPU time goes to $work/encoder.cpu.
start_encoder() {  # pixel format, extra ffmpeg options...
  local format=$1
  shift
  rm -f "$work/frames"
  mkfifo "$work/frames"
  /usr/bin/time -f '%U %S' -o "$work/encoder.cpu" ffmpeg -nostdin -v error -f rawvideo -pixel_format "$format" \
    -video_size 1600x900 -framerate "$fps" -i "$work/frames" "$@" "${encode[@]}" -y "$work/video.mp4" &
  encoder_pid=$!
}
finish_encoder() {
  wait "$encoder_pid"
  encoder_pid=
  awk '{ printf "%.1f", $1 + $2 }' "$work/encoder.cpu"
}

row() {  # name, wall seconds, show seconds, encoder CPU seconds, breakdown
  printf '%-44s %7.1f s %6.2fx %6.1f fps %9s %s\n' "$1" "$2" "$(calc "$3 / $2")" "$(calc "$3 * $fps / $2")" "$4" "$5"
}
breakdown() {
  printf 'render %s s, read-back %s s, waiting for the encoder %s s' "$(report_value render_seconds)" \
    "$(report_value read_back_seconds)" "$(report_value encoder_wait_seconds)"
}

echo "Capture benchmark: the whole show (${show_end} s) at $fps fps, 1600x900, on $(nproc) cores"
echo "load before: $(uptime)"
printf '%-44s %9s %7s %10s %9s %s\n' "run" "wall" "speed" "rate" "enc. CPU" "capture host's main thread"

# The capture host, its frames thrown away: drawing and reading back alone.
start=$(now)
(cd "$build/show" && "$with_xvfb" "$host" --fps "$fps" --from 0 --to "$show_end" --frames /dev/null \
  --report "$work/report" --hold-start-up >/dev/null 2>&1)
row "capture host, no encoder" "$(calc "$(now) - $start")" "$show_end" "-" "$(breakdown)"

# The show in a window on the stepped clock, swapping every frame, nothing read back: the unpaced show.
start=$(now)
(cd "$build/show" && "$with_xvfb" env LD_PRELOAD="$clock_library" SDL_AUDIODRIVER=dummy CLOCK_SHIM_RATE=0 \
  CLOCK_SHIM_FPS="$fps" ./demo >/dev/null 2>&1)
row "the show in its window, unpaced, no read-back" "$(calc "$(now) - $start")" "$show_end" "-" ""

# The encoder alone: 2 s of the cube show's frames (as the capture host writes them), encoded 5 times over.
: >"$work/sample.bgra"
(cd "$build/show" && "$with_xvfb" "$host" --fps "$fps" --from 40 --to 42 --frames "$work/sample.bgra" \
  --report "$work/report" --hold-start-up >/dev/null 2>&1)
start=$(now)
/usr/bin/time -f '%U %S' -o "$work/encoder.cpu" ffmpeg -nostdin -v error -stream_loop 4 -f rawvideo -pixel_format bgra \
  -video_size 1600x900 -framerate "$fps" -i "$work/sample.bgra" "${encode[@]}" -y "$work/video.mp4"
row "encoder alone (10 s of the cube show)" "$(calc "$(now) - $start")" 10 "$(awk '{ printf "%.1f", $1 + $2 }' "$work/encoder.cpu")" ""
rm -f "$work/sample.bgra"

# The capture host's way, as build/capture runs it.
start_encoder bgra
start=$(now)
(cd "$build/show" && "$with_xvfb" "$host" --fps "$fps" --from 0 --to "$show_end" --frames "$work/frames" \
  --report "$work/report" --hold-start-up >/dev/null 2>&1)
cpu=$(finish_encoder)
row "capture host + encoder (the capture)" "$(calc "$(now) - $start")" "$show_end" "$cpu" "$(breakdown)"

# The earlier way: the clock library in the show, frames read back at each swap, flipped by ffmpeg.
start_encoder bgra -vf vflip
start=$(now)
(cd "$build/show" && "$with_xvfb" env LD_PRELOAD="$clock_library" SDL_AUDIODRIVER=dummy CLOCK_SHIM_RATE=0 \
  CLOCK_SHIM_FPS="$fps" CAPTURE_FRAMES="$work/frames" ./demo >/dev/null 2>&1)
cpu=$(finish_encoder)
row "preloaded clock + window + encoder (earlier)" "$(calc "$(now) - $start")" "$show_end" "$cpu" ""
echo "load after: $(uptime)"
