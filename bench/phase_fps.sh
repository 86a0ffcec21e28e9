#!/usr/bin/env bash
# A show's frame rate at each given show second, on the capture's clock (one step of 1/60 s per
# frame, no waiting): the show is run twice from that second, for 1 s and for 1 + N s of frames,
# and the extra frames are divided by the extra time, so that start-up does not count. Runs
# COMMAND in the current folder on the X display ($DISPLAY, e.g. from tools/with-xvfb.sh); COMMAND
# starts the native show with the tests' clock library preloaded (tests/support/virtual_clock.cpp),
# which reads the variables set here.
# Usage: phase_fps.sh N_SECONDS FROM... -- COMMAND...   Prints "FROM FPS" per line.
set -euo pipefail
trap 'exit 130' INT
trap 'exit 143' TERM
seconds=$1
shift
starts=()
while [[ $# -gt 0 && $1 != -- ]]; do
  starts+=("$1")
  shift
done
[[ $# -ge 2 && ${#starts[@]} -gt 0 ]] || { echo "usage: phase_fps.sh N_SECONDS FROM... -- COMMAND..." >&2; exit 2; }
shift

calc() { awk "BEGIN { print $1 }"; }

runFor() {  # from, frames-seconds, command... -> wall seconds
  local from=$1 frames=$2 start end
  shift 2
  start=$(date +%s.%N)
  CLOCK_SHIM_START=$from CLOCK_SHIM_RATE=0 CLOCK_SHIM_FPS=60 CAPTURE_END=$(calc "$from + $frames") \
    SDL_AUDIODRIVER=dummy "$@" >/dev/null
  end=$(date +%s.%N)
  calc "$end - $start"
}

for from in "${starts[@]}"; do
  short=$(runFor "$from" 1 "$@")
  long=$(runFor "$from" "$(calc "1 + $seconds")" "$@")
  printf '%s %.1f\n' "$from" "$(calc "60 * $seconds / ($long - $short)")"
done
