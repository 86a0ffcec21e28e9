#!/usr/bin/env bash
# Tries the Windows archive: its files against its list, the imports of demo.exe, run.exe and the
# tune's decoder libmpg123.dll against Windows' own DLLs (tools/release/windows-system-dlls.txt)
# and, for demo.exe, that one DLL beside it, then, unpacked into a folder with a
# space in its name, under Wine on a virtual screen: the whole show through run.exe from another
# folder in real time, the command line, Esc, a start without its font, and one frame of every
# phase drawn by the Windows capture host against the native one's at the same show second and
# frame count.
#
#   tools/release/check-windows.sh [ZIP]     (default: build/release/demo-windows-x86_64.zip)
#
# Needs the Windows build that made the archive (build-release/windows-x86_64/, for its capture
# host capture_host.exe, never part of the archive) and the native build beside it
# (build-release/native/: its show and its capture host). Wine runs in a fresh prefix in a
# temporary folder.
set -euo pipefail
cd "$(dirname "$0")/../.."
repo=$PWD
here=$repo/tools/release
archive=$(realpath -- "${1:-build/release/demo-windows-x86_64.zip}")
name=$(basename -- "$archive" .zip)
native=$repo/build-release/native
windows=$repo/build-release/windows-x86_64
windows_host=$windows/tools/capture_host.exe
# shellcheck source=tools/release/common.sh
source "$here/common.sh"

[[ -f $archive ]] || fail "no archive $archive: make it with tools/release/make-windows.sh"
[[ -f $windows/CMakeCache.txt && -f $native/CMakeCache.txt ]] ||
  fail "no Windows or native build in build-release/: make the archive with tools/release/make-windows.sh"
scratch=$(mktemp -d "${TMPDIR:-/tmp}/check windows.XXXXXX")
checks=
cleanup() {
  # The checks under Wine work in the scratch folder: they end first.
  if [[ -n $checks ]]; then
    kill -TERM "$checks" 2>/dev/null || true
    wait "$checks" 2>/dev/null || true
  fi
  rm -rf -- "$scratch"
}
trap cleanup EXIT
trap 'echo "check-windows: interrupted" >&2; exit 130' INT
trap 'echo "check-windows: stopped" >&2; exit 143' TERM

step "installing the packages the check needs"
./tools/install-deps.sh release || fail "installing the packages the check needs failed"
step "building the capture hosts"
cmake --build "$native" -j"$(nproc)" --target show capture_host show_parts >"$scratch/build.log" 2>&1 ||
  fail "building the native show and its capture host failed: $(tail -n 20 "$scratch/build.log")"
cmake --build "$windows" -j"$(nproc)" --target capture_host >"$scratch/build.log" 2>&1 ||
  fail "building the Windows capture host failed: $(tail -n 20 "$scratch/build.log")"

# The archive against its list: the native show's files, byte for byte (the same tools made them),
# with demo.exe for demo, the one DLL beside it, the launcher, the info file, and the licence texts
# that the info file names: one for each library, the runtimes, the font and the LGPL's full text.
beside=libmpg123.dll
step "checking the archive against its list"
contents=$(unzip -Z1 "$archive" | grep -v '/$' | sed "s|^$name/||" | sort)
info=$(unzip -p "$archive" "$name/$name.txt" | tr -d '\r')
expected=$({
  (cd "$native/show" && find . -type f ! -name demo | sed 's|^\./||')
  printf '%s\n' demo.exe "$beside" run.exe "$name.txt"
  grep -o 'licences/[^ )]*\.txt' <<<"$info" | sort -u
} | sort)
[[ $contents == "$expected" ]] || fail "the archive's files differ from its list:
$(diff <(echo "$expected") <(echo "$contents") | grep '^[<>]')"
for library in glfw3 libsdl2 libsdl2-mixer mpg123 freetype gcc-mingw-w64-base mingw-w64-x86-64-dev fonts-dkg-handwriting LGPL-2.1; do
  grep -q "licences/$library\.txt" <<<"$info" || fail "the info file names no licence text for $library"
done
# The tune's decoder, beside demo.exe: the info file names it with its source package's version
# and its licence, as the LGPL asks.
mpg123_version=$(awk '$1 == "mpg123" { print $3; exit }' <<<"$info")
[[ -n $mpg123_version && $info == *"package mpg123 $mpg123_version"* && $info == *"$beside beside demo.exe"* ]] ||
  fail "the info file does not say which source package $beside is built from"
unzip -q "$archive" -d "$scratch"
unpacked=$scratch/$name
(cd "$native/show" && find . -type f ! -name demo) | while read -r file; do
  cmp -s "$native/show/$file" "$unpacked/$file" || fail "${file#./} differs from the native show's"
done
echo "The archive holds its list: $(wc -l <<<"$contents") files"

# Every DLL the programs import is Windows' own, but the decoder beside demo.exe, which it imports.
step "checking the programs' imports"
for program in demo.exe run.exe "$beside"; do
  imports=$(x86_64-w64-mingw32-objdump -p "$unpacked/$program" | awk '/DLL Name:/ { print $3 }')
  [[ -n $imports ]] || fail "$program: objdump finds no imports"
  allowed=$(grep -v '^#' "$here/windows-system-dlls.txt")
  [[ $program != demo.exe ]] || allowed+=$'\n'$beside
  while read -r dll; do
    grep -qixF -- "$dll" <<<"$allowed" || fail "$program imports $dll, which is not one of Windows' own DLLs"
  done <<<"$imports"
  [[ $program != demo.exe ]] || grep -qix -- "$beside" <<<"$imports" || fail "demo.exe does not import $beside"
  echo "$program imports only Windows' own DLLs$([[ $program != demo.exe ]] || echo " and $beside"): $(echo $imports)"
done

# The rest runs on one virtual screen, Wine and the native show alike.
step "trying the archive under Wine"
# In the background, so that a signal reaches the traps at once rather than after the whole show.
"$repo/tools/with-xvfb.sh" "$here/wine-checks.sh" "$unpacked" "$native" "$windows_host" "$scratch" &
checks=$!
wait "$checks" || fail "the archive failed under Wine (above)"
checks=
