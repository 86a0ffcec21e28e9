#!/usr/bin/env bash
# Installs what is missing, builds the show and plays it at 60 frames a second, the pace its
# motion is laid out for. Options go to the show (see ./play.sh --help); a later --fps wins, so
# ./play.sh --fps 0 plays unpaced.
set -euo pipefail
cd "$(dirname "$0")"
./tools/install-deps.sh play
cmake -S . -B build -DCMAKE_BUILD_TYPE=Release -DDEMO_TESTS=OFF >/dev/null
cmake --build build -j"$(nproc)" --target show
cd build/show
if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
  echo "No display found: recording the show to a video instead (build/demo.mp4, with its contact sheet"
  echo "build/demo-sheet.png), frame by frame on a virtual 1600x900 screen. This takes a few minutes."
  cmake --build .. -j"$(nproc)" --target capture_tool >/dev/null
  exec ../capture ../demo.mp4
fi
exec ./demo --fps 60 "$@"
