#!/usr/bin/env bash
# Builds the show as a browser page into build/web/: a folder of static files for any web host.
# Installs what is missing first. The page is this tree built by CMake with emscripten's toolchain
# in build/web-build/ (web/CMakeLists.txt); the tools that make its files at build time (pictures,
# tune, glyphs) come from the native build in build/.
# Usage: web/build.sh [BUILD_DIR]   (default: build/ of this tree; the page goes to BUILD_DIR/web/)
set -euo pipefail
trap 'exit 130' INT
trap 'exit 143' TERM
build=$(realpath -m -- "${1:-$(dirname "$0")/../build}")
cd "$(dirname "$0")/.."
root=$PWD

./tools/install-deps.sh web

# Debian's emscripten runs the first python3 on PATH and its node needs Debian's modules.
export EMSDK_PYTHON=/usr/bin/python3
export NODE_PATH=/usr/share/nodejs

# A native build folder made here is a release build without the tests: the page needs no
# GoogleTest. One that exists keeps its own settings (a test build, a sanitizer build): it is only
# brought up to date.
configure=()
[ -f "$build/CMakeCache.txt" ] || configure+=(-DCMAKE_BUILD_TYPE=Release -DDEMO_TESTS=OFF)
cmake -S . -B "$build" "${configure[@]}" >/dev/null
cmake --build "$build" -j"$(nproc)" --target make_pictures render_tune glyph_tool

emcmake cmake -S . -B "$build/web-build" -DCMAKE_BUILD_TYPE=Release \
  -DDEMO_NATIVE_BUILD="$build" -DDEMO_PAGE_DIR="$build/web" >/dev/null
cmake --build "$build/web-build" -j"$(nproc)"
echo "The page is in $build/web/ (serve it with web/serve.sh)."
