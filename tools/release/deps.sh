#!/usr/bin/env bash
# The libraries the release links, built from Debian's source packages with only what the show
# uses, once per target and kept in a cache outside the clone: static libraries, but for the tune's
# decoder, a shared library that the archives carry beside the program (LGPL: whoever runs the show
# may replace it). Prints the install prefix (lib/ with the libraries, bin/ with the Windows DLL,
# include/, lib/pkgconfig/, lib/cmake/).
#
#   tools/release/deps.sh TARGET        TARGET: linux-x86_64 | windows-x86_64
#
# One recipe for both targets, built with tools/release/toolchains/TARGET.cmake:
#   GLFW        windows and GL contexts (X11 on Linux)
#   SDL2        audio only; on Linux ALSA and PulseAudio, both loaded at run time, so nothing
#               links a sound server's library
#   SDL2_mixer  the mixer only, which plays the stream the show decodes: no decoders of its own
#               (MP3, WAVE, MIDI, MOD, FLAC, Opus, Ogg) and no codec libraries
#   mpg123      libmpg123, shared (libmpg123.so, libmpg123.dll), with its optimised decoders for
#               x86-64 chosen at run time; not its output library or programs (its CMake build's
#               libsyn123, which nothing links, stays in the cache)
#   FreeType    TrueType without zlib, bzip2, PNG, HarfBuzz or Brotli
# The sources come through a private apt configuration with Debian 12's deb-src entries; only
# their files are downloaded, each checked against the signed index. The cache entry's name is a
# hash of what it is made from: the source package versions, the toolchain file, the compilers'
# versions, the sysroot and this recipe. Each entry is built in a temporary folder and renamed
# into place when complete, so an interrupted build leaves nothing behind; making one removes the
# target's other entries that nobody holds (make-release.sh and make-windows.sh hold theirs while
# they build), as no key reaches them any more.
#
# Writes its cache, /var/cache/demo-release-deps (DEMO_DEPS_CACHE), so usually runs as root; the
# Linux target needs root in any case, for its sysroot from roots.sh (debootstrap, chroot).
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
# shellcheck source=tools/release/common.sh
source "$here/common.sh"
# shellcheck source=tools/debian-roots.sh
source "$here/../debian-roots.sh"
usage="usage: tools/release/deps.sh linux-x86_64|windows-x86_64"
[[ $# -eq 1 ]] || { echo "$usage" >&2; exit 2; }
target=$1
case $target in
  linux-x86_64 | windows-x86_64) ;;
  *) echo "$usage" >&2; exit 2 ;;
esac
[[ $target != linux-x86_64 ]] || need_root "to make the Debian 11 root the Linux libraries are built against (debootstrap, chroot)"
cache=$deps_cache
need_writable "$cache" DEMO_DEPS_CACHE
toolchain=$here/toolchains/$target.cmake
[[ -f $toolchain ]] || fail "no toolchain file $toolchain"
suite=bookworm
packages=(glfw3 libsdl2 libsdl2-mixer mpg123 freetype)

work=
cleanup() { [[ -z $work ]] || rm -rf -- "$work"; }
trap cleanup EXIT
trap 'echo "deps: interrupted; nothing was kept" >&2; exit 130' INT
trap 'echo "deps: stopped; nothing was kept" >&2; exit 143' TERM

# One apt at a time on the private lists.
step "reading Debian's source index"
exec 8>"$cache/.apt.lock"
flock 8

# Debian's source index, through apt configured to see nothing but it.
apt_dir=$cache/apt-$suite
mkdir -p "$apt_dir/lists/partial" "$apt_dir/cache/archives/partial" "$apt_dir/parts"
cat >"$apt_dir/sources.list" <<EOF
deb-src [signed-by=/usr/share/keyrings/debian-archive-keyring.gpg] http://deb.debian.org/debian $suite main
deb-src [signed-by=/usr/share/keyrings/debian-archive-keyring.gpg] http://deb.debian.org/debian-security $suite-security main
EOF
cat >"$apt_dir/apt.conf" <<EOF
Dir::Etc::SourceList "$apt_dir/sources.list";
Dir::Etc::SourceParts "$apt_dir/parts";
Dir::Etc::Parts "$apt_dir/parts";
Dir::Etc::PreferencesParts "$apt_dir/parts";
Dir::Etc::Preferences "$apt_dir/preferences";
Dir::State::Lists "$apt_dir/lists";
Dir::State::status "/dev/null";
Dir::Cache "$apt_dir/cache";
APT::Sandbox::User "root";
Acquire::Languages "none";
EOF
export APT_CONFIG=$apt_dir/apt.conf
apt-get -qq update >"$apt_dir/update.log" 2>&1 ||
  fail "reading Debian's source index failed: $(tail -n3 "$apt_dir/update.log")"

# "URI NAME SHA256:HASH" for every file of the source packages; the upstream tarballs' own
# signatures are left out (Debian's mirrors do not always carry them; the index's hashes vouch
# for the tarballs).
uris=$(apt-get source --print-uris -qq "${packages[@]}" 2>&1) ||
  fail "finding the source packages failed: $uris"
files=$(awk '$1 ~ /^\x27/ { gsub("\x27", "", $1); print $1, $2, $4 }' <<<"$uris" | grep -v '\.asc ' || true)
dscs=$(awk '$2 ~ /\.dsc$/ { print $2 }' <<<"$files" | sort)
[[ $(wc -l <<<"$dscs") -eq ${#packages[@]} ]] || fail "expected ${#packages[@]} source packages, found: $dscs"

# What the build is made from; the compilers and sysroot as the toolchain file sets them.
step "reading the toolchain's facts"
toolchain_facts=$(cmake -DTOOLCHAIN="$toolchain" -P "$here/toolchain-facts.cmake" 2>&1) ||
  fail "reading the toolchain file failed: $toolchain_facts"
# Only the facts: the toolchain file may say more, e.g. that it is making the Debian 11 root, which
# would give the same libraries another key the next time.
toolchain_facts=$(grep -E '^(compiler|sysroot) ' <<<"$toolchain_facts" || true)
compilers=$(sed -n 's/^compiler //p' <<<"$toolchain_facts")
[[ -n $compilers ]] || fail "the toolchain file $toolchain names no compilers"
versions=$(for compiler in $compilers; do "$compiler" --version | head -n1 || fail "cannot run $compiler"; done)
key=$( {
  echo "$dscs"
  cat -- "$toolchain" "$0" "$here/toolchain-facts.cmake"
  echo "$toolchain_facts"
  echo "$versions"
} | sha256sum | cut -c1-16)
exec 8>&-
prefix=$cache/$target-$key
# Made by one at a time, under the entry's lock held alone.
hold_entry "$prefix"
[[ -d $prefix ]] || flock -x "$held_fd"
if [[ -d $prefix ]]; then
  echo "$prefix"
  exit 0
fi

# Left by a build that was killed outright.
rm -rf -- "$cache/.$target-$key"-*
step "downloading and unpacking the sources"
work=$(mktemp -d "$cache/.$target-$key-XXXXXX")
echo "Building the release libraries for $target in $prefix (once; a few minutes)" >&2
log=$work/build.log
sources=$work/sources
staged=$work/prefix
mkdir -p "$sources" "$staged"

while read -r uri name hash; do
  /usr/lib/apt/apt-helper -qq download-file "$uri" "$sources/$name" "$hash" >>"$log" 2>&1 ||
    fail "downloading $name failed: $(tail -n3 "$log")"
done <<<"$files"
for dsc in $dscs; do
  package=${dsc%%_*}
  dpkg-source -q --no-check -x "$sources/$dsc" "$sources/$package" >>"$log" 2>&1 ||
    fail "unpacking $dsc failed: $(tail -n3 "$log")"
done

step "building the libraries"
jobs=$(nproc)
# build PACKAGE SUBFOLDER -- CMAKE OPTIONS... (static unless the options say otherwise)
build() {
  local package=$1 folder=$2
  shift 3
  echo "  $package" >&2
  cmake -S "$sources/$package/$folder" -B "$work/build/$package" -G Ninja --toolchain "$toolchain" \
    -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX="$staged" -DCMAKE_INSTALL_LIBDIR=lib \
    -DBUILD_SHARED_LIBS=OFF "$@" >>"$log" 2>&1 &&
    cmake --build "$work/build/$package" -j"$jobs" >>"$log" 2>&1 &&
    cmake --install "$work/build/$package" >>"$log" 2>&1 ||
    { cp -- "$log" "$work.log"; fail "building $package failed, see $work.log: $(tail -n5 "$log")"; }
}

sdl_audio=(-DSDL_ALSA=ON -DSDL_ALSA_SHARED=ON -DSDL_PULSEAUDIO=ON -DSDL_PULSEAUDIO_SHARED=ON)
[[ $target == linux-x86_64 ]] || sdl_audio=()
# On Windows SDL's table of its own functions names those of its Windows video code: video stays.
sdl_video=OFF
[[ $target != windows-x86_64 ]] || sdl_video=ON
build libsdl2 . -- -DSDL_SHARED=OFF -DSDL_STATIC=ON -DSDL_TEST=OFF -DSDL_RPATH=OFF \
  -DSDL_VIDEO=$sdl_video -DSDL_RENDER=OFF -DSDL_JOYSTICK=OFF -DSDL_HAPTIC=OFF -DSDL_HIDAPI=OFF \
  -DSDL_SENSOR=OFF -DSDL_POWER=OFF -DSDL_DBUS=OFF -DSDL_IBUS=OFF -DSDL_LIBUDEV=OFF \
  -DSDL_LIBSAMPLERATE=OFF -DSDL_OSS=OFF -DSDL_JACK=OFF -DSDL_ESD=OFF -DSDL_PIPEWIRE=OFF \
  -DSDL_ARTS=OFF -DSDL_NAS=OFF -DSDL_SNDIO=OFF "${sdl_audio[@]}"
build libsdl2-mixer . -- -DSDL2_DIR="$staged/lib/cmake/SDL2" -DSDL2MIXER_DEPS_SHARED=OFF \
  -DSDL2MIXER_VENDORED=OFF -DSDL2MIXER_SAMPLES=OFF -DSDL2MIXER_CMD=OFF -DSDL2MIXER_FLAC=OFF \
  -DSDL2MIXER_MOD=OFF -DSDL2MIXER_MIDI=OFF -DSDL2MIXER_OPUS=OFF -DSDL2MIXER_VORBIS=OFF \
  -DSDL2MIXER_MP3=OFF -DSDL2MIXER_WAVE=OFF
# SDL2_mixer writes its pkg-config file only for a shared library; the static one needs nothing
# beyond SDL2 here.
mixer_version=$(awk '$2 ~ /^libsdl2-mixer_/ { split($2, part, /[_+-]/); print part[3] }' <<<"$files" | head -n1)
[[ -f $staged/lib/pkgconfig/SDL2_mixer.pc ]] || cat >"$staged/lib/pkgconfig/SDL2_mixer.pc" <<EOF
prefix=$staged
libdir=\${prefix}/lib
includedir=\${prefix}/include

Name: SDL2_mixer
Description: mixer library for Simple DirectMedia Layer
Version: $mixer_version
Requires: sdl2
Libs: -L\${libdir} -lSDL2_mixer
Cflags: -I\${includedir}/SDL2
EOF
build mpg123 ports/cmake -- -DBUILD_SHARED_LIBS=ON -DBUILD_LIBOUT123=OFF -DBUILD_PROGRAMS=OFF
build freetype . -- -DFT_DISABLE_ZLIB=ON -DFT_DISABLE_BZIP2=ON -DFT_DISABLE_PNG=ON \
  -DFT_DISABLE_HARFBUZZ=ON -DFT_DISABLE_BROTLI=ON
build glfw3 . -- -DGLFW_BUILD_EXAMPLES=OFF -DGLFW_BUILD_TESTS=OFF -DGLFW_BUILD_DOCS=OFF

# Debian's GLFW drops its pkg-config file's requirements; the static library needs X11's client
# library and threads.
[[ $target != linux-x86_64 ]] || printf 'Requires.private: x11\nLibs.private: -lpthread\n' >>"$staged/lib/pkgconfig/glfw3.pc"

step "finishing the prefix"
# What the static libraries link privately is what every user links, so each pkg-config file
# lists it with the rest (libmpg123's lists nothing).
for pc in "$staged"/lib/pkgconfig/*.pc; do
  awk '
    function trim(list) { gsub(/^[ ,]+|[ ,]+$/, "", list); return list }
    function join(a, b) { return a != "" && b != "" ? a ", " b : a b }
    /^Libs\.private:/ { libs = libs " " substr($0, 15); next }
    /^Requires\.private:/ { requires = join(requires, trim(substr($0, 19))); next }
    { lines[n++] = $0 }
    END {
      for (i = 0; i < n; i++) {
        line = lines[i]
        if (line ~ /^Libs:/) line = line libs
        if (line ~ /^Requires:/) { line = "Requires: " join(trim(substr(line, 10)), requires); requires = "" }
        print line
      }
      if (requires != "") print "Requires: " requires
    }' "$pc" >"$pc.new" && mv -- "$pc.new" "$pc"
done

# The staged prefix's path, written into the pkg-config and CMake files, becomes the cache entry's;
# in the pkg-config files it becomes relative to the file, which a pkg-config sysroot leaves alone.
while read -r file; do
  case $file in
    *.pc) sed -i "s|$staged|\${pcfiledir}/../..|g" -- "$file" ;;
    *) sed -i "s|$staged|$prefix|g" -- "$file" ;;
  esac
done < <(grep -rlF --include='*.pc' --include='*.cmake' -- "$staged" "$staged/lib" || true)
ls "$staged"/lib/*.a >/dev/null 2>&1 || fail "no static libraries were installed"
# Of the programs, only the Windows DLLs stay.
[[ ! -d $staged/bin ]] || find "$staged/bin" ! -type d ! -name '*.dll' -delete
rm -rf -- "$staged/share/doc" "$staged/share/man"
# Which Debian source package each library comes from, and its copyright and licence texts.
mkdir -p "$staged/share/licences"
for dsc in $dscs; do
  package=${dsc%%_*}
  echo "${dsc%.dsc}" | tr _ ' '
  cp -- "$sources/$package/debian/copyright" "$staged/share/licences/$package.txt"
done >"$staged/sources.txt"
mv -T -- "$staged" "$prefix"
prune_entries "$prefix"
echo "$prefix"
