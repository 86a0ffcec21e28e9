#!/usr/bin/env bash
# Installs what is missing, builds the show and plays it at 60 frames a second, the pace its
# motion is laid out for, full screen at the desktop's own resolution. Options go to the show (see
# ./play.sh --help) after those defaults and win over them: ./play.sh --fps 0 plays unpaced,
# ./play.sh --window in a window. With no display it records the show to a video instead, which
# takes only --fps; the other options are refused there rather than dropped.
set -euo pipefail
cd "$(dirname "$0")"

usage() {
  echo "usage: ./play.sh [options of the show]"
  echo "Installs what is missing, builds the show and plays it with --fps 60 --desktop before the options"
  echo "given, which win over them."
  echo "With no display it records the show to build/demo.mp4 instead, where only --fps applies."
  echo
  cat app/usage.txt
}

# Reads the options as the show does, before anything is installed or built: whether help was asked
# for, and the last --fps with its value (leading zeros dropped, as the show reads them); the first
# option a recording cannot honour makes the `refusal`.
unrecordable() {
  echo "no display, so the show would be recorded to a video, which takes only --fps, not '$1'"
}
help=
fps=()
refusal=
arguments=("$@")
for ((i = 0; i < ${#arguments[@]}; i++)); do
  argument=${arguments[i]}
  case $argument in
    -h | --help) help=1 ;;
    --fps)
      if ((i + 1 < ${#arguments[@]})); then
        ((++i))
        fps=(--fps "${arguments[i]}")
      else
        refusal=${refusal:-"--fps needs a number of frames per second"}
      fi
      ;;
    --fps=*) fps=(--fps "${argument#--fps=}") ;;
    --) ((i + 1 < ${#arguments[@]})) && refusal=${refusal:-$(unrecordable "${arguments[i + 1]}")}; break ;;
    *) refusal=${refusal:-$(unrecordable "$argument")} ;;
  esac
done
if [[ -n $help ]]; then
  usage
  exit 0
fi

if [[ -z ${DISPLAY:-} && -z ${WAYLAND_DISPLAY:-} ]]; then
  if [[ -n $refusal ]]; then
    echo "play.sh: $refusal" >&2
    exit 2
  fi
  if ((${#fps[@]})); then
    while [[ ${fps[1]} =~ ^0[0-9] ]]; do fps[1]=${fps[1]#0}; done
  fi
fi

./tools/install-deps.sh play
cmake -S . -B build -DCMAKE_BUILD_TYPE=Release -DDEMO_TESTS=OFF >/dev/null
cmake --build build -j"$(nproc)" --target show
cd build/show
if [[ -z ${DISPLAY:-} && -z ${WAYLAND_DISPLAY:-} ]]; then
  echo "No display found: recording the show to a video instead (build/demo.mp4, with its contact sheet"
  echo "build/demo-sheet.png), frame by frame on a virtual 1600x900 screen. This takes a few minutes."
  cmake --build .. -j"$(nproc)" --target capture_tool >/dev/null
  exec ../capture "${fps[@]}" ../demo.mp4
fi
exec ./demo --fps 60 --desktop "$@"
