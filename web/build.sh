#!/usr/bin/env bash
# Builds the show as a browser page into build/web/: a folder of static files for any web host.
# Installs what is missing first. The scenes, schedule, motion, start-up, pictures, tune and glyph
# bitmaps are the native show's; the shaders are its own, rewritten to GLSL ES 3.00 here.
# Usage: web/build.sh [BUILD_DIR]   (default: build/ of this tree; the page goes to BUILD_DIR/web/)
set -euo pipefail
build=$(realpath -m -- "${1:-$(dirname "$0")/../build}")
cd "$(dirname "$0")/.."
root=$PWD

./tools/install-deps.sh web

# Debian's emscripten runs the first python3 on PATH and its node needs Debian's modules.
export EMSDK_PYTHON=/usr/bin/python3
export NODE_PATH=/usr/share/nodejs

stage=""
cleanup() { [ -n "$stage" ] && rm -rf "$stage"; return 0; }
stop() { trap - INT TERM; cleanup; exit "$1"; }
trap cleanup EXIT
trap 'stop 130' INT
trap 'stop 143' TERM

# The native parts: the show folder's shaders, pictures, tune and font, and the glyph tool.
# A build folder made here leaves the tests out: the page needs no GoogleTest. One that exists
# keeps its own settings.
configure=(-DCMAKE_BUILD_TYPE=Release)
[ -f "$build/CMakeCache.txt" ] || configure+=(-DDEMO_TESTS=OFF)
cmake -S . -B "$build" "${configure[@]}" >/dev/null
cmake --build "$build" -j2 --target shaders pictures tune font glyph_tool
show=$build/show

stage=$(mktemp -d "$build/web-stage.XXXXXX")
mkdir -p "$stage/data" "$stage/out"

# Shaders: the show's own files with their version line made GLSL ES 3.00, which also needs a
# default float precision. Anything but the expected first line stops the build.
for shader in "$show"/*.vs "$show"/*.fs; do
  if [ "$(head -n1 "$shader")" != "#version 330 core" ]; then
    echo "web/build.sh: $shader does not start with '#version 330 core'" >&2
    exit 1
  fi
  { echo "#version 300 es"; echo "precision highp float;"; tail -n +2 "$shader"; } \
    >"$stage/data/$(basename "$shader")"
done
cp "$show"/*.png "$stage/data/"
"$build/web-tools/glyph_tool" "$show/ShadowsIntoLightTwo-Regular.ttf" "$stage/data/glyphs.bin"

# The platform edges of the native show stay out: its entry point, options, frame loop, waits and
# window callback (the rest of app/), FreeType (render/font_glyphs.cpp) and the SDL sound engine
# (audio/).
sources=(app/resources.cpp app/show_context.cpp app/show_host.cpp app/frame_pacer.cpp scenes/*.cpp tools/capture/frame_clock.cpp
         web/page_main.cpp web/page_audio.cpp web/glyph_file.cpp web/glyph_data.cpp)
for file in render/*.cpp; do
  [ "$file" = render/font_glyphs.cpp ] || sources+=("$file")
done

# glm and stb_image from Debian, without the rest of /usr/include (the host's C library).
mkdir -p "$stage/include"
ln -s /usr/include/glm "$stage/include/glm"
ln -s /usr/include/stb/stb_image.h "$stage/include/stb_image.h"

emcc -O2 -c render/stb_image.c -isystem "$stage/include" -o "$stage/stb_image.o"
em++ -std=c++20 -O2 -Wall -Wextra -DGLFW_INCLUDE_NONE \
  -I"$root" -I"$root/web/include" -isystem "$stage/include" \
  "${sources[@]}" "$stage/stb_image.o" \
  -sUSE_GLFW=3 -sMAX_WEBGL_VERSION=2 -sMIN_WEBGL_VERSION=2 -sALLOW_MEMORY_GROWTH=1 \
  -sEXPORTED_FUNCTIONS=_main,_startShow,_framesDrawn -sMINIFY_HTML=0 \
  --shell-file web/shell.html --preload-file "$stage/data@/" \
  -o "$stage/out/index.html"
cp "$show/Quil-5sTune.mp3" "$show/ShadowsIntoLightTwo-Regular.LICENSE.txt" "$stage/out/"
# The files the page fetches, with their sizes: it checks them before the show's code runs.
(cd "$stage/out" && python3 -c 'import json, os, sys; print(json.dumps({f: os.path.getsize(f) for f in sys.argv[1:]}))' \
  index.js index.wasm index.data Quil-5sTune.mp3) >"$stage/out/files.json"

# Swapped in whole, so build/web/ is never half-written.
rm -rf "$build/web.old"
[ -d "$build/web" ] && mv "$build/web" "$build/web.old"
mv "$stage/out" "$build/web"
rm -rf "$build/web.old"
echo "The page is in $build/web/ (serve it with web/serve.sh)."
