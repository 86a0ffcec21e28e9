#!/usr/bin/env bash
# Makes the release archive build/release/demo-linux-x86_64.tar.xz: the show folder, the launcher
# `run`, the shared libraries a desktop lacks in lib/ (found through the executable's run path),
# the info file and the licence texts. The C++ runtime is linked in statically.
#
#   tools/release/make-release.sh
#
# Builds in build-release/ (a release build of the show only) and stages in build/release/.
set -euo pipefail
cd "$(dirname "$0")/../.."
./tools/install-deps.sh release
repo=$PWD
name=demo-linux-x86_64
build=$repo/build-release
out=$repo/build/release
here=$repo/tools/release

staging=
cleanup() { [[ -z $staging ]] || rm -rf -- "$staging"; }
trap cleanup EXIT
trap 'echo "make-release: interrupted; nothing was written" >&2; exit 130' INT
trap 'echo "make-release: stopped; nothing was written" >&2; exit 143' TERM

# DT_RPATH rather than DT_RUNPATH: the old kind also serves the bundled libraries' own
# dependencies (SDL2_mixer's decoders), the new one only the executable's direct ones.
cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=Release -DDEMO_TESTS=OFF \
  "-DCMAKE_EXE_LINKER_FLAGS=-static-libstdc++ -static-libgcc -Wl,--disable-new-dtags -Wl,-rpath,\$ORIGIN/lib" >/dev/null
cmake --build "$build" -j"$(nproc)" --target show

mkdir -p "$out"
staging=$(mktemp -d "$out/.staging-XXXXXX")
dir=$staging/$name
mkdir -p "$dir/lib" "$dir/licences"
cp -a "$build/show/." "$dir/"
install -m 755 "$here/run" "$dir/run"

# The libraries that are not the system's go into lib/ under their soname, with the Debian package
# they came from.
# shellcheck source=tools/release/bundle.sh
source "$here/bundle.sh"
declare -A packages=()
while read -r soname path; do
  cp -L -- "$path" "$dir/lib/$soname"
  chmod 644 "$dir/lib/$soname"
  real=$(realpath -- "$path")
  # dpkg knows some libraries under /lib, others under /usr/lib.
  package=$( (dpkg -S "$real" || dpkg -S "${real#/usr}") 2>/dev/null | head -n1 | cut -d: -f1)
  [[ -n $package ]] || { echo "make-release: no Debian package holds $real" >&2; exit 1; }
  packages[$package]+="${packages[$package]:+ }$soname"
done < <(bundled_libraries "$build/show/demo")

# The licence named for the package's main files in its Debian copyright file.
main_licence() {
  awk '/^Files: \*/ { main = 1 } main && /^License:/ { print $2; exit }' "$1"
}
library_lines=
for package in $(printf '%s\n' "${!packages[@]}" | sort); do
  copyright=/usr/share/doc/$package/copyright
  [[ -f $copyright ]] || { echo "make-release: no licence text for $package ($copyright)" >&2; exit 1; }
  cp -- "$copyright" "$dir/licences/$package.txt"
  licence=$(main_licence "$copyright")
  version=$(dpkg-query -W -f='${Version}' "$package")
  library_lines+=$(printf '  %-22s %-14s %-26s %s' "$package" "${licence:-see text}" "$version" "${packages[$package]}")$'\n'
done
font_package=fonts-dkg-handwriting
cp -- "/usr/share/doc/$font_package/copyright" "$dir/licences/$font_package.txt"

# The newest symbol versions that the executable and the bundled libraries ask of the system.
newest_version() {
  objdump -T "$dir/demo" "$dir"/lib/* | grep -o "$1_[0-9.]*" | sed "s/$1_//" | sort -uV | tail -n1
}
glibc=$(newest_version GLIBC)
glibcxx=$(newest_version GLIBCXX)

sed -e "s|@GLIBC@|$glibc|g" -e "s|@GLIBCXX@|$glibcxx|g" \
  -e "s|@FONT_LICENCE@|$(main_licence "/usr/share/doc/$font_package/copyright")|g" \
  -e "s|@BUILT_ON@|Debian $(cat /etc/debian_version)|g" -e "s|@DEBIAN_MAJOR@|$(cut -d. -f1 /etc/debian_version)|g" "$here/info.txt.in" |
  awk -v libraries="$library_lines" '$0 == "@LIBRARIES@" { printf "%s", libraries; next } { print }' >"$dir/$name.txt"

# Same files, same archive: fixed order, owners and times (the last commit's).
stamp=$(git log -1 --format=%ct 2>/dev/null || date +%s)
tar --sort=name --owner=0 --group=0 --numeric-owner --mtime="@$stamp" -C "$staging" -cJf "$staging/$name.tar.xz" "$name"
mv -f -- "$staging/$name.tar.xz" "$out/$name.tar.xz"
echo "Release: build/release/$name.tar.xz ($(du -k "$out/$name.tar.xz" | cut -f1) KiB; needs glibc $glibc, libstdc++ $glibcxx)"

# The Windows archive, from the same tree and the same native build.
"$here/make-windows.sh"
