#!/usr/bin/env bash
# cmake_build (tools/release/common.sh) builds from what its options name: a small program linked
# through pkg-config against the library of one prefix, then of another, must run the second's;
# the same options again reuse the configured folder.
set -euo pipefail
tools=$(realpath "$(dirname "$0")/../../tools/release")
work=$(mktemp -d)
trap 'rm -rf -- "$work"' EXIT
failures=0
# shellcheck source=tools/release/common.sh
source "$tools/common.sh"
# The helpers' own fail exits; here a failure is counted.
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }

# Two prefixes, each with a static libanswer whose answer() tells which it is.
for prefix in first second; do
  mkdir -p "$work/$prefix/lib/pkgconfig" "$work/$prefix/src"
  echo "int answer(void) { return ${#prefix}; }" >"$work/$prefix/src/answer.c"
  cc -c -o "$work/$prefix/src/answer.o" "$work/$prefix/src/answer.c"
  ar rcs "$work/$prefix/lib/libanswer.a" "$work/$prefix/src/answer.o"
  printf 'libdir=%s\nName: answer\nDescription: answer\nVersion: 1\nLibs: -L${libdir} -lanswer\n' \
    "$work/$prefix/lib" >"$work/$prefix/lib/pkgconfig/answer.pc"
done
mkdir "$work/project"
cat >"$work/project/CMakeLists.txt" <<'CMAKE'
cmake_minimum_required(VERSION 3.20)
project(answers C)
find_package(PkgConfig REQUIRED)
pkg_check_modules(ANSWER REQUIRED IMPORTED_TARGET answer)
add_executable(show main.c)
target_link_libraries(show PRIVATE PkgConfig::ANSWER)
CMAKE
echo 'int answer(void); int main(void) { return answer(); }' >"$work/project/main.c"
cd "$work/project"

# prefix to build with, the answer the program must give (the prefix's name's length)
while read -r prefix expected; do
  cmake_build "$work/build" show -DCMAKE_PREFIX_PATH="$work/$prefix"
  status=0
  "$work/build/show" || status=$?
  [[ $status -eq $expected ]] || fail "built with the $prefix prefix, the program links the library answering $status"
done <<CASES
first 5
second 6
CASES

# The same options: no new configuration.
before=$(stat -c %Y "$work/build/CMakeCache.txt")
sleep 1.1
cmake_build "$work/build" show -DCMAKE_PREFIX_PATH="$work/second"
[[ $(stat -c %Y "$work/build/CMakeCache.txt") == "$before" ]] || fail "the same options configured the folder afresh"

((failures == 0)) && echo "release build: all cases pass"
exit $((failures > 0))
