#!/usr/bin/env bash
# Installs what is missing, builds the show and plays it.
set -euo pipefail
cd "$(dirname "$0")"
./tools/install-deps.sh
cmake -S . -B build -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build build -j"$(nproc)" --target show
cd build/show
if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
  echo "No display found: playing the show on a virtual 1600x900 screen (Xvfb) instead."
  exec ../../tools/with-xvfb.sh ./demo
fi
exec ./demo
