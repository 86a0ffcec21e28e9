#!/usr/bin/env bash
# Tries the release archive where nothing was installed: in minimal Debian 12 and 13 roots (a
# desktop's libraries and a virtual screen, no compiler, no development packages) it unpacks the
# archive, checks that every library the demo needs resolves, plays the whole show through the
# launcher from another folder with its clock sped up, and starts it once more with its font
# missing. Output and exit status must be those of the built show on this machine.
#
#   tools/release/check-release.sh [ARCHIVE]     (default: build/release/demo-linux-x86_64.tar.xz)
#
# Runs as root (debootstrap, chroot). The roots are made once and kept in DEMO_ROOTS_CACHE
# (default /var/cache/demo-release-roots), outside the clone.
set -euo pipefail
cd "$(dirname "$0")/../.."
repo=$PWD
archive=$(realpath -- "${1:-build/release/demo-linux-x86_64.tar.xz}")
name=$(basename -- "$archive" .tar.xz)
built_show=$repo/build-release/show
suites=(bookworm trixie)
speed=10
font=ShadowsIntoLightTwo-Regular.ttf

fail() {
  echo "check-release: $*" >&2
  exit 1
}
[[ $(id -u) -eq 0 ]] || fail "needs root for debootstrap and chroot"
[[ -f $archive ]] || fail "no archive $archive: make it with tools/release/make-release.sh"
[[ -x $built_show/demo ]] || fail "no built show in $built_show: make the release first"
./tools/install-deps.sh release
# shellcheck source=tools/release/roots.sh
source tools/release/roots.sh
# shellcheck source=tools/release/bundle.sh
source tools/release/bundle.sh

mkdir -p "$roots_cache"
exec 9>"$roots_cache/.lock"
flock 9

scratch=$(mktemp -d)
unpacked=()
cleanup() { rm -rf -- "$scratch" "${unpacked[@]}"; }
trap cleanup EXIT
trap 'echo "check-release: interrupted" >&2; exit 130' INT
trap 'echo "check-release: stopped" >&2; exit 143' TERM

# The archive against its list: the built show's files, the launcher, the info file, and in lib/
# exactly the libraries that the demo loads and the system does not provide, each with its
# licence text named in the info file.
contents=$(tar -tJf "$archive" | grep -v '/$' | sed "s|^$name/||" | sort)
expected=$({
  (cd "$built_show" && find . -type f | sed 's|^\./||')
  echo run
  echo "$name.txt"
  bundled_libraries "$built_show/demo" | sed 's| .*||; s|^|lib/|'
} | sort)
[[ $(grep -v '^licences/' <<<"$contents") == "$expected" ]] || fail "the archive's files differ from its list:
$(diff <(echo "$expected") <(grep -v '^licences/' <<<"$contents") | grep '^[<>]')"
for library in $(sed -n 's|^lib/||p' <<<"$contents"); do
  ! is_system_library "$library" || fail "lib/$library belongs to the system"
  package=$(tar -xJOf "$archive" "$name/$name.txt" | awk -v lib="$library" '$0 ~ "^  " && index(" " $0 " ", " " lib " ") { print $1 }')
  grep -qx "licences/$package.txt" <<<"$contents" || fail "no licence text for lib/$library (${package:-no package named})"
done
grep -qx licences/fonts-dkg-handwriting.txt <<<"$contents" || fail "no licence text for the font"
echo "The archive holds its list: $(grep -c '^lib/' <<<"$contents") libraries, $(grep -c '^licences/' <<<"$contents") licence texts"

# Runs COMMAND in FOLDER on a virtual screen (WITH_XVFB) with the show's clock sped up; prints
# the output, then the exit status.
run_show='cd "$1" && "$2" env SDL_AUDIODRIVER=dummy faketime -f "+0 x'$speed'" "${@:3}" 2>&1; echo "status $?"'

# What the built show does here: the whole show, and a start without its font.
mkdir -p "$scratch/intact" "$scratch/no-font"
cp -a "$built_show/." "$scratch/intact/"
cp -a "$built_show/." "$scratch/no-font/"
rm "$scratch/no-font/$font"
expected_intact=$(bash -c "$run_show" sh "$scratch/intact" "$repo/tools/with-xvfb.sh" ./demo)
expected_no_font=$(bash -c "$run_show" sh "$scratch/no-font" "$repo/tools/with-xvfb.sh" ./demo)
[[ $expected_intact == "status 0" ]] || fail "the built show itself did not play cleanly here: $expected_intact"

compare() {
  local what=$1 expected=$2 got=$3
  [[ $got == "$expected" ]] || fail "$what: expected
$expected
but got
$got"
  echo "  $what: ok ($(tail -n1 <<<"$got"))"
}

for suite in "${suites[@]}"; do
  start=$SECONDS
  root=$(viewer_root "$suite")
  echo "Debian $suite ($root)"
  check=$(mktemp -d "$root/tmp/release-check-XXXXXX")
  unpacked+=("$check")
  inside=/tmp/$(basename -- "$check")
  tar -xJf "$archive" -C "$check"
  cp tools/with-xvfb.sh "$check/"

  missing=$(in_root "$root" sh -c "ldd '$inside/$name/demo' | grep 'not found' || true")
  [[ -z $missing ]] || fail "libraries that do not resolve in Debian $suite:
$missing"
  echo "  every library resolves"

  # From the archive's parent folder, so the launcher has to find the show's own.
  compare "the whole show through the launcher" "$expected_intact" \
    "$(in_root "$root" bash -c "$run_show" sh "$inside" "$inside/with-xvfb.sh" "$name/run")"
  rm "$check/$name/$font"
  compare "a start without the font" "$expected_no_font" \
    "$(in_root "$root" bash -c "$run_show" sh "$inside" "$inside/with-xvfb.sh" "$name/run")"
  echo "  $((SECONDS - start)) s"
done
echo "The release plays in Debian ${suites[*]}."
