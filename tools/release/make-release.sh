#!/usr/bin/env bash
# Makes the release archive build/release/demo-linux-x86_64.tar.xz: the show folder, the launcher
# `run`, the info file and the licence texts. The executable is built with clang against a Debian
# 11 root, for the GNU C library 2.31 and newer, with every library but the system's linked in
# (GLFW, SDL2, SDL2_mixer, FreeType and the C++ runtime), except the tune's decoder: libmpg123 is a
# shared library beside it in the show folder, which it finds there wherever it is unpacked.
#
#   tools/release/make-release.sh
#
# Builds in build-release/: native/ (the show as this machine builds it, whose build-time tools make
# the show's files) and linux-x86_64/ (the release's executable); stages in build/release/. The
# Debian 11 root and the libraries are made once and cached outside the clone (roots.sh, deps.sh).
set -euo pipefail
cd "$(dirname "$0")/../.."
repo=$PWD
target=linux-x86_64
name=demo-$target
build=$repo/build-release
out=$repo/build/release
here=$repo/tools/release
# shellcheck source=tools/release/common.sh
source "$here/common.sh"
need_root "to make the Debian 11 root the release is built against (debootstrap, chroot)"

staging=
cleanup() { [[ -z $staging ]] || rm -rf -- "$staging"; }
trap cleanup EXIT
trap 'echo "make-release: interrupted; nothing was written" >&2; exit 130' INT
trap 'echo "make-release: stopped; nothing was written" >&2; exit 143' TERM

step "installing the packages the release needs"
./tools/install-deps.sh release || fail "installing the packages the release needs failed"

step "building the show natively"
cmake_build "$build/native" show
step "making the Debian 11 build root"
# shellcheck source=tools/release/roots.sh
source "$here/roots.sh"
build_root sysroot || fail "the Debian 11 build root could not be made"
step "building the libraries for $target"
prefix=$("$here/deps.sh" "$target") || fail "the libraries for $target could not be built"
hold_entry "$prefix"
step "building the release's demo"
cmake_build "$build/$target" show --toolchain "$here/toolchains/$target.cmake" \
  -DCMAKE_PREFIX_PATH="$prefix" -DDEMO_SYSROOT="$sysroot" -DDEMO_NATIVE_BUILD="$build/native"
show=$build/$target/show

# Everything else is linked in: beyond its own folder the executable needs only libraries every
# desktop has.
step "checking the libraries the demo needs"
problems=$(foreign_libraries "$show/demo") || fail "cannot list the libraries $show/demo needs"
[[ -z $problems ]] || fail "the demo needs libraries that are neither the system's nor beside it:
$problems"

step "staging the archive"
mkdir -p "$out"
staging=$(mktemp -d "$out/.staging-XXXXXX")
dir=$staging/$name
mkdir -p "$dir/licences"
cp -a "$show/." "$dir/"
strip --strip-unneeded "$dir/demo" "$dir"/*.so || fail "stripping $dir/demo and its libraries failed"
install -m 755 "$here/run" "$dir/run"

library_lines=
while read -r package version; do
  copyright=$prefix/share/licences/$package.txt
  copy_licence "$copyright" "$dir/licences/$package.txt"
  licence=$(main_licence "$copyright")
  library_lines+=$(printf '  %-16s %-26s %s' "$package" "$version" "${licence:-see its text}")$'\n'
done <"$prefix/sources.txt"
[[ -n $library_lines ]] || fail "no libraries named in $prefix/sources.txt"
font_package=fonts-dkg-handwriting
copy_licence "/usr/share/doc/$font_package/copyright" "$dir/licences/$font_package.txt"
# The licence of the library beside the demo in full, which its copyright file only names.
copy_licence /usr/share/common-licenses/LGPL-2.1 "$dir/licences/LGPL-2.1.txt"
mpg123_version=$(awk '$1 == "mpg123" { print $2 }' "$prefix/sources.txt")
[[ -n $mpg123_version ]] || fail "no mpg123 version in $prefix/sources.txt"

# The newest C library version that any ELF file in the archive asks for.
glibc=$(newest_glibc "$dir") || fail "cannot read the symbol versions of the archive's files"
[[ -n $glibc ]] || fail "no GLIBC symbol versions found in $dir/demo"
debian=$(cat "$sysroot/etc/debian_version") || fail "cannot read the build root's Debian version"

sed -e "s|@GLIBC@|$glibc|g" \
  -e "s|@FONT_LICENCE@|$(main_licence "/usr/share/doc/$font_package/copyright")|g" \
  -e "s|@BUILT_ON@|Debian $(cat /etc/debian_version) against Debian $debian|g" \
  -e "s|@MPG123_VERSION@|$mpg123_version|g" "$here/info.txt.in" |
  awk -v libraries="$library_lines" '$0 == "@LIBRARIES@" { printf "%s", libraries; next } { print }' >"$dir/$name.txt"

# Same files, same archive: fixed order, owners and times (the last commit's).
step "packing the archive"
stamp=$(git log -1 --format=%ct 2>/dev/null || date +%s)
tar --sort=name --owner=0 --group=0 --numeric-owner --mtime="@$stamp" -C "$staging" -cJf "$staging/$name.tar.xz" "$name" ||
  fail "packing $name.tar.xz failed"
mv -f -- "$staging/$name.tar.xz" "$out/$name.tar.xz"
echo "Release: build/release/$name.tar.xz ($(du -k "$out/$name.tar.xz" | cut -f1) KiB; needs glibc $glibc)"

# The Windows archive, from the same native build and the same library recipe.
step "making the Windows archive"
"$here/make-windows.sh" || fail "the Windows archive could not be made"
