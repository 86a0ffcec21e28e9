#!/usr/bin/env bash
# Tries the release archive where nothing was installed: in minimal Debian 11, 12 and 13 roots (a
# desktop's libraries and a virtual screen, no compiler, no development packages) it unpacks the
# archive, checks that every library the demo needs resolves (the tune's decoder to the archive's
# own), plays the whole show through the
# launcher from another folder with its clock sped up, and starts it once more with its font
# missing. Output and exit status must be those of the show built natively on this machine.
# Before that it checks the archive against its list and that no file in it needs a GNU C library
# newer than 2.31, the version its info file must state.
# Then the Windows archive, under Wine (check-windows.sh).
#
#   tools/release/check-release.sh [ARCHIVE]     (default: build/release/demo-linux-x86_64.tar.xz)
#
# Runs as root (debootstrap, chroot). The roots are made once, side by side, and kept outside the
# clone (tools/debian-roots.sh).
set -euo pipefail
cd "$(dirname "$0")/../.."
repo=$PWD
# shellcheck source=tools/release/common.sh
source tools/release/common.sh
need_root "to make and enter the Debian roots (debootstrap, chroot)"
archive=$(realpath -- "${1:-build/release/demo-linux-x86_64.tar.xz}")
name=$(basename -- "$archive" .tar.xz)
native_show=$repo/build-release/native/show
release_show=$repo/build-release/linux-x86_64/show
oldest_glibc=2.31
speed=10

[[ -f $archive ]] || fail "no archive $archive: make it with tools/release/make-release.sh"
[[ -x $native_show/demo && -x $release_show/demo ]] ||
  fail "no built show in $native_show and $release_show: make the release first"
# The font's file name, from the show's own facts.
cmake --build "$native_show/.." --target show_parts >/dev/null || fail "the native build's show_parts could not be built"
font=$("$native_show/../tools/show_parts" | awk '$1 == "font" { print $2 }')
step "installing the packages the check needs"
./tools/install-deps.sh release || fail "installing the packages the check needs failed"
# shellcheck source=tools/release/roots.sh
source tools/release/roots.sh
suites=("${viewer_suites[@]}")

scratch=$(mktemp -d)
cleanup() {
  # Root makers and the Windows check run in sessions of their own: each is stopped as a whole,
  # which removes an unfinished root.
  stop_groups
  rm -rf -- "$scratch"
}
trap cleanup EXIT
trap 'echo "check-release: interrupted" >&2; exit 130' INT
trap 'echo "check-release: stopped" >&2; exit 143' TERM

# The roots are made side by side while the archive is checked here.
for suite in "${suites[@]}"; do
  start_group "$suite" bash -c 'source tools/release/roots.sh && viewer_root root "$1"' sh "$suite" \
    >/dev/null 2>"$scratch/root-$suite.log"
done

# The archive against its list: the release show's files (the tune's decoder among them, beside the
# executable), the launcher, the info file and a licence text for each library named in it, for
# the font and the LGPL's full text; no lib/ folder, since everything else beyond the system is
# linked in.
step "checking the archive against its list"
contents=$(tar -tJf "$archive" | awk '!/\/$/' | sed "s|^$name/||" | sort) || fail "cannot list $archive"
info=$(tar -xJOf "$archive" "$name/$name.txt") || fail "no info file $name/$name.txt in the archive"
packages=$(awk '/^The libraries the demo uses/ { list = 1; next } list && /^  [a-z0-9]/ { print $1 } list && /^$/ && seen++ { exit }' <<<"$info")
[[ -n $packages ]] || fail "the info file names no libraries"
expected=$({
  (cd "$release_show" && find . -type f | sed 's|^\./||')
  echo run
  echo "$name.txt"
  for package in $packages fonts-dkg-handwriting LGPL-2.1; do echo "licences/$package.txt"; done
} | sort)
[[ $contents == "$expected" ]] || fail "the archive's files differ from its list:
$(diff <(echo "$expected") <(echo "$contents") | awk '/^[<>]/')"
echo "The archive holds its list: $(wc -l <<<"$contents") files, libraries: ${packages//$'\n'/ }"
# The tune's decoder, beside the executable: the info file names it with its source package's
# version, its licence and where the licence's text is, as the LGPL asks.
[[ $'\n'$contents$'\n' == *$'\n'libmpg123.so$'\n'* ]] || fail "the archive has no libmpg123.so beside the demo"
mpg123_version=$(awk '$1 == "mpg123" { print $2; exit }' <<<"$info")
[[ -n $mpg123_version && $info == *"package mpg123 $mpg123_version"* && $info == *licences/LGPL-2.1.txt* ]] ||
  fail "the info file does not say which source package libmpg123.so is built from and under which licence"

# No ELF file asks for a newer C library than the oldest supported, and the info file states the
# version exactly.
step "checking the C library versions"
tar -xJf "$archive" -C "$scratch"
glibc=$(newest_glibc "$scratch/$name") || fail "cannot read the symbol versions of the archive's ELF files"
[[ -n $glibc ]] || fail "no GLIBC symbol versions found in the archive's ELF files"
[[ $(printf '%s\n' "$glibc" "$oldest_glibc" | sort -V | tail -n1) == "$oldest_glibc" ]] ||
  fail "the archive needs glibc $glibc, newer than $oldest_glibc"
grep -qF "GNU C library $glibc or newer" <<<"$info" || fail "the info file does not state glibc $glibc:
$(grep -i 'C library' <<<"$info" || echo '(no such line)')"
echo "Every ELF file needs at most glibc $glibc, as the info file says"

# Runs COMMAND in FOLDER on a virtual screen (WITH_XVFB) with the show's clock sped up; prints
# the output, then the exit status.
run_show='cd "$1" && "$2" env SDL_AUDIODRIVER=dummy faketime -f "+0 x'$speed'" "${@:3}" 2>&1; echo "status $?"'

# What the native show does here: the whole show, and a start without its font.
step "playing the native show"
mkdir -p "$scratch/intact" "$scratch/no-font"
cp -a "$native_show/." "$scratch/intact/"
cp -a "$native_show/." "$scratch/no-font/"
rm "$scratch/no-font/$font"
expected_intact=$(bash -c "$run_show" sh "$scratch/intact" "$repo/tools/with-xvfb.sh" ./demo)
expected_no_font=$(bash -c "$run_show" sh "$scratch/no-font" "$repo/tools/with-xvfb.sh" ./demo)
[[ $expected_intact == "status 0" ]] || fail "the native show itself did not play cleanly here: $expected_intact"

for suite in "${suites[@]}"; do
  step "trying the archive in Debian $suite"
  start=$SECONDS
  wait_group "$suite" || fail "making the Debian $suite root failed: $(cat "$scratch/root-$suite.log")"
  # Made now: held while the archive is tried in it.
  viewer_root root "$suite"
  echo "Debian $suite ($root)"
  # The archive, unpacked here, is /src inside the root, which stays untouched.
  check=$scratch/$suite
  inside=/src
  mkdir -p "$check"
  tar -xJf "$archive" -C "$check"
  cp tools/with-xvfb.sh "$check/"

  libraries=$(in_root --src "$check" "$root" ldd "$inside/$name/demo") ||
    fail "cannot run ldd in the Debian $suite root"
  missing=$(grep 'not found' <<<"$libraries" || true)
  [[ -z $missing ]] || fail "libraries that do not resolve in Debian $suite:
$missing"
  grep -qE "^\s*libmpg123\.so => $inside/$name/libmpg123\.so " <<<"$libraries" ||
    fail "in Debian $suite the demo does not load the libmpg123.so beside it:
$libraries"
  echo "  every library resolves, libmpg123.so to the archive's own"

  # From the archive's parent folder, so the launcher has to find the show's own.
  compare "the whole show through the launcher" "$expected_intact" \
    "$(in_root --src "$check" "$root" bash -c "$run_show" sh "$inside" "$inside/with-xvfb.sh" "$name/run")"
  rm "$check/$name/$font"
  compare "a start without the font" "$expected_no_font" \
    "$(in_root --src "$check" "$root" bash -c "$run_show" sh "$inside" "$inside/with-xvfb.sh" "$name/run")"
  echo "  $((SECONDS - start)) s"
done
echo "The release plays in Debian ${suites[*]}."

# The Windows archive, under Wine.
step "checking the Windows archive"
# In a group of its own, as the roots' makers are, so that a signal stops it at once.
start_group windows "$repo/tools/release/check-windows.sh"
wait_group windows || fail "the Windows archive's check failed"
