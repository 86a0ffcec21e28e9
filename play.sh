#!/usr/bin/env bash
# Installs what is missing, builds the show and plays it at 60 frames a second, the pace its
# motion is laid out for, full screen at the desktop's own resolution. Options go to the show (see
# ./play.sh --help) after those defaults and win over them: ./play.sh --fps 0 plays unpaced,
# ./play.sh --window in a window. With no display it records the show to a video instead, and the
# options go to the capture. Either reads them itself and answers a wrong one in its own words:
# there is one parser of the show's options, the show's.
set -euo pipefail
cd "$(dirname "$0")"

usage() {
  echo "usage: ./play.sh [options of the show]"
  echo "Installs what is missing, builds the show and plays it with --fps 60 --desktop before the options"
  echo "given, which win over them."
  echo "With no display it records the show to build/demo.mp4 instead, and the options go to the capture"
  echo "(see docs/capture.md)."
  echo
  cat app/usage.txt
}

# Only this question is answered here, since it needs no build; any other command line is the
# show's or the capture's to read.
if [[ $# == 1 && ($1 == --help || $1 == -h) ]]; then
  usage
  exit 0
fi

./tools/install-deps.sh play
cmake -S . -B build -DCMAKE_BUILD_TYPE=Release -DDEMO_TESTS=OFF >/dev/null
cmake --build build -j"$(nproc)" --target show
if [[ -z ${DISPLAY:-} && -z ${WAYLAND_DISPLAY:-} ]]; then
  echo "No display found: recording the show to a video instead (build/demo.mp4, with its contact sheet"
  echo "build/demo-sheet.png), frame by frame at 1600x900 without a screen; on two cores or more this takes"
  echo "less time than the show lasts."
  cmake --build build -j"$(nproc)" --target capture_tool >/dev/null
  # The video's name first, so that one given among the options wins; paths are the clone's.
  exec build/capture build/demo.mp4 "$@"
fi
cd build/show
exec ./demo --fps 60 --desktop "$@"
