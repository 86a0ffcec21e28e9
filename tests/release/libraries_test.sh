#!/usr/bin/env bash
# The release helpers' library checks (tools/release/common.sh) on small executables made here: a library that does not resolve is
# named, one that is neither the system's nor beside the executable is named with its path, the
# system's and those beside it are not; the newest
# glibc version is read from every ELF file in a folder, and a folder without one is an error.
set -euo pipefail
tools=$(realpath "$(dirname "$0")/../../tools/release")
# A folder with a space in its name, as a clone's may be: the paths that ldd prints hold it too.
work=$(mktemp -d "${TMPDIR:-/tmp}/release libraries.XXXXXX")
trap 'rm -rf -- "$work"' EXIT
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }
# shellcheck source=tools/release/common.sh
source "$tools/common.sh"

cd "$work"
echo 'int helper(void) { return 0; }' >helper.c
echo 'int helper(void); int main(void) { return helper(); }' >main.c
mkdir libs beside
cc -shared -fPIC -o libs/libhelper.so.1 -Wl,-soname,libhelper.so.1 helper.c
cc -o uses-helper main.c -Llibs -l:libhelper.so.1 -Wl,-rpath,"$work/libs"
# As the release's executable finds its libraries: in its own folder, wherever that is.
cp libs/libhelper.so.1 beside/
cc -o beside/uses-helper main.c -Lbeside -l:libhelper.so.1 -Wl,-rpath,'$ORIGIN'
echo 'int main(void) { return 0; }' >plain.c
cc -o plain plain.c

# executable, what foreign_libraries must print (| separates lines)
while IFS=, read -r executable before expected; do
  eval "$before"
  got=$(foreign_libraries "$executable" | paste -sd'|') || { fail "$executable: failed"; continue; }
  [[ $got == "$expected" ]] || fail "$executable: expected '$expected', got '$got'"
done <<CASES
plain,:,
uses-helper,:,libhelper.so.1 $work/libs/libhelper.so.1
beside/uses-helper,:,
uses-helper,rm libs/libhelper.so.1,libhelper.so.1 not found
beside/uses-helper,rm beside/libhelper.so.1,libhelper.so.1 not found
CASES

mkdir elves empty
cp plain elves/
echo 'not an executable' >elves/notes.txt
version=$(newest_glibc elves) || fail "newest_glibc failed on a folder with an executable"
expected=$(objdump -T plain | grep -o 'GLIBC_[0-9.]*' | sed 's/GLIBC_//' | sort -V | tail -n1)
[[ -n $version && $version == "$expected" ]] || fail "newest_glibc: expected $expected, got '$version'"
! newest_glibc empty >/dev/null 2>&1 || fail "newest_glibc succeeds on a folder without ELF files"

((failures == 0)) && echo "release libraries: all cases pass"
exit $((failures > 0))
