#!/usr/bin/env bash
# Makes the Windows release archive build/release/demo-windows-x86_64.zip: demo.exe, cross-built
# with mingw-w64 (the C and C++ runtimes, threads, GLFW, SDL2, SDL2_mixer and FreeType linked in),
# the tune's decoder libmpg123.dll beside it, every file it reads, the launcher run.exe, the info
# file and the licence texts.
#
#   tools/release/make-windows.sh
#
# The libraries come from tools/release/deps.sh (built once, kept in its cache). The show's
# pictures and tune are made by the build-time tools of the native build in build-release/native/
# (as for the Linux archive). Builds in build-release/windows-x86_64/, stages in build/release/.
set -euo pipefail
cd "$(dirname "$0")/../.."
repo=$PWD
target=windows-x86_64
name=demo-$target
build=$repo/build-release
out=$repo/build/release
here=$repo/tools/release

# shellcheck source=tools/release/common.sh
source "$here/common.sh"
need_writable "$deps_cache" DEMO_DEPS_CACHE

staging=
cleanup() { [[ -z $staging ]] || rm -rf -- "$staging"; }
trap cleanup EXIT
trap 'echo "make-windows: interrupted; nothing was written" >&2; exit 130' INT
trap 'echo "make-windows: stopped; nothing was written" >&2; exit 143' TERM

step "installing the packages the release needs"
./tools/install-deps.sh release || fail "installing the packages the release needs failed"

step "building the show natively"
cmake_build "$build/native" show
step "building the libraries for $target"
prefix=$("$here/deps.sh" "$target") || fail "the libraries for $target could not be built"
# shellcheck source=tools/debian-roots.sh
source "$repo/tools/debian-roots.sh"
hold_entry "$prefix"
step "building demo.exe"
cmake_build "$build/$target" show --toolchain "$here/toolchains/$target.cmake" \
  -DCMAKE_PREFIX_PATH="$prefix" -DDEMO_NATIVE_BUILD="$build/native"

step "staging the archive"
mkdir -p "$out"
staging=$(mktemp -d "$out/.staging-XXXXXX")
dir=$staging/$name
mkdir -p "$dir/licences"
cp -a "$build/$target/show/." "$dir/"
cp "$build/$target/tools/run.exe" "$dir/"
x86_64-w64-mingw32-strip "$dir/demo.exe" "$dir/run.exe" "$dir"/*.dll

# The libraries: the Debian source packages the recipe built, with their copyright files.
library_lines=
while read -r package version; do
  copy_licence "$prefix/share/licences/$package.txt" "$dir/licences/$package.txt"
  licence=$(main_licence "$dir/licences/$package.txt")
  library_lines+=$(printf '  %-15s %-14s %-20s licences/%s.txt' "$package" "${licence:-see text}" "$version" "$package")$'\n'
done <"$prefix/sources.txt"
# The runtimes linked in, and the font.
for package in gcc-mingw-w64-base mingw-w64-x86-64-dev fonts-dkg-handwriting; do
  copy_licence "/usr/share/doc/$package/copyright" "$dir/licences/$package.txt"
done
# The licence of the library beside demo.exe in full, which its copyright file only names.
copy_licence /usr/share/common-licenses/LGPL-2.1 "$dir/licences/LGPL-2.1.txt"
mpg123_version=$(awk '$1 == "mpg123" { print $2 }' "$prefix/sources.txt")
[[ -n $mpg123_version ]] || fail "no mpg123 version in $prefix/sources.txt"

font_licence=$(main_licence "$dir/licences/fonts-dkg-handwriting.txt")
gcc_version=$(x86_64-w64-mingw32-gcc-posix -dumpfullversion)
sed -e "s|@FONT_LICENCE@|$font_licence|g" -e "s|@BUILT_ON@|Debian $(cat /etc/debian_version)|g" \
  -e "s|@GCC_VERSION@|$gcc_version|g" -e "s|@MPG123_VERSION@|$mpg123_version|g" "$here/info-windows.txt.in" |
  awk -v libraries="$library_lines" '$0 == "@LIBRARIES@" { printf "%s", libraries; next } { print }' |
  sed 's/$/\r/' >"$dir/$name.txt"

# Same files, same archive: fixed order and times (the last commit's), no extra attributes.
step "packing the archive"
stamp=$(git log -1 --format=%ct 2>/dev/null || date +%s)
find "$dir" -exec touch -h -d "@$stamp" {} +
(cd "$staging" && find "$name" -print | LC_ALL=C sort | TZ=UTC zip -q -X -D "$staging/$name.zip" -@)
mv -f -- "$staging/$name.zip" "$out/$name.zip"
echo "Release: build/release/$name.zip ($(du -k "$out/$name.zip" | cut -f1) KiB)"
