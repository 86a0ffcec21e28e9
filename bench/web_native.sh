#!/usr/bin/env bash
# The native show's frame rate at each given show second: the show is run twice from that second
# on the capture's clock (one step of 1/60 s per frame, no waiting), for 1 s and for 1 + N s of
# frames; the extra frames over the extra time. Run on an X display (tools/with-xvfb.sh).
# Usage: web_native.sh SHOW_DIR CLOCK_LIBRARY N_SECONDS FROM...  Prints "FROM FPS" per line.
set -euo pipefail
show=$1 clock=$2 seconds=$3
shift 3
trap 'exit 130' INT
trap 'exit 143' TERM
cd "$show"
# ld.so splits LD_PRELOAD at spaces and colons: the library goes by an inherited descriptor's name.
exec {clock_fd}<"$clock"

calc() { awk "BEGIN { print $1 }"; }

runFor() {  # from, frames-seconds -> wall seconds
  local start end
  start=$(date +%s.%N)
  env LD_PRELOAD="/proc/self/fd/$clock_fd" CLOCK_SHIM_START="$1" CLOCK_SHIM_RATE=0 CLOCK_SHIM_FPS=60 \
      CAPTURE_END="$(calc "$1 + $2")" SDL_AUDIODRIVER=dummy ./demo >/dev/null
  end=$(date +%s.%N)
  calc "$end - $start"
}

for from in "$@"; do
  short=$(runFor "$from" 1)
  long=$(runFor "$from" "$(calc "1 + $seconds")")
  printf '%s %.1f\n' "$from" "$(calc "60 * $seconds / ($long - $short)")"
done
