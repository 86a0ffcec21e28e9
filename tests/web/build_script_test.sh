#!/usr/bin/env bash
# web/build.sh with stand-ins for the install script, cmake, emcmake and nproc: a build folder that
# exists keeps the type and options it was configured with (a test or a sanitizer build, whose
# tests call this script), a new one is made as a release build without the tests, and every
# build step runs as many jobs as the machine has processors.
set -euo pipefail
root=$(realpath "$(dirname "$0")/../..")
work=$(mktemp -d)
trap 'rm -rf -- "$work"' EXIT
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }

clone="$work/a clone"
mkdir -p "$clone/web" "$clone/tools" "$work/bin"
cp "$root/web/build.sh" "$clone/web/"
stand_in() {  # path, what it does after noting its call and arguments in the log
  printf '#!/bin/bash\nprintf "%%s" "${0##*/}" >>"%s"; printf " [%%s]" "$@" >>"%s"; echo >>"%s"\n%s\n' \
    "$work/log" "$work/log" "$work/log" "$2" >"$1"
  chmod +x "$1"
}
stand_in "$clone/tools/install-deps.sh" ':'
stand_in "$work/bin/cmake" ':'
stand_in "$work/bin/emcmake" 'exec "$@"'
stand_in "$work/bin/nproc" 'echo 7'

# build folder, then the lines the log must hold (every cmake call, in order)
check() {
  local folder=$1
  shift
  rm -f "$work/log"
  PATH="$work/bin:$PATH" "$clone/web/build.sh" "$folder" >/dev/null || fail "$folder: status $?"
  local expected
  expected=$(printf '%s\n' "$@")
  local got
  got=$(grep -v '^nproc' "$work/log")
  [[ $got == "$expected" ]] || fail "$folder: the calls were"$'\n'"$got"$'\n'"not"$'\n'"$expected"
}

made="$work/made build"
mkdir -p "$made"
touch "$made/CMakeCache.txt"
check "$made" "install-deps.sh [web]" "cmake [-S] [.] [-B] [$made]" \
  "cmake [--build] [$made] [-j7] [--target] [make_pictures] [render_tune] [glyph_tool]" \
  "emcmake [cmake] [-S] [.] [-B] [$made/web-build] [-DCMAKE_BUILD_TYPE=Release] [-DDEMO_NATIVE_BUILD=$made] [-DDEMO_PAGE_DIR=$made/web]" \
  "cmake [-S] [.] [-B] [$made/web-build] [-DCMAKE_BUILD_TYPE=Release] [-DDEMO_NATIVE_BUILD=$made] [-DDEMO_PAGE_DIR=$made/web]" \
  "cmake [--build] [$made/web-build] [-j7]"
new="$work/new build"
check "$new" "install-deps.sh [web]" "cmake [-S] [.] [-B] [$new] [-DCMAKE_BUILD_TYPE=Release] [-DDEMO_TESTS=OFF]" \
  "cmake [--build] [$new] [-j7] [--target] [make_pictures] [render_tune] [glyph_tool]" \
  "emcmake [cmake] [-S] [.] [-B] [$new/web-build] [-DCMAKE_BUILD_TYPE=Release] [-DDEMO_NATIVE_BUILD=$new] [-DDEMO_PAGE_DIR=$new/web]" \
  "cmake [-S] [.] [-B] [$new/web-build] [-DCMAKE_BUILD_TYPE=Release] [-DDEMO_NATIVE_BUILD=$new] [-DDEMO_PAGE_DIR=$new/web]" \
  "cmake [--build] [$new/web-build] [-j7]"

((failures == 0)) && echo "web/build.sh: all cases pass"
exit $((failures > 0))
