#!/usr/bin/env bash
# tools/install-deps.sh on a machine where nothing is installed, as a user who is not root: the
# packages each use asks apt-get for (through sudo), and a clear stop when there is no sudo.
set -euo pipefail
script=$(realpath "$(dirname "$0")/../../tools/install-deps.sh")
work=$(mktemp -d)
trap 'rm -rf -- "$work"' EXIT
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }

# The machine: only these commands on PATH; dpkg-query knows no package, id says user 1000, and
# sudo (where present) records what it was asked to run.
mkdir "$work/bin" "$work/bin-sudo"
for tool in bash env grep cat; do ln -s "$(command -v "$tool")" "$work/bin/$tool"; done
printf '#!/bin/sh\nexit 1\n' >"$work/bin/dpkg-query"
printf '#!/bin/sh\necho 1000\n' >"$work/bin/id"
printf '#!/bin/sh\necho "$*" >>"%s/sudo.log"\n' "$work" >"$work/bin-sudo/sudo"
chmod +x "$work"/bin/* "$work"/bin-sudo/*

# Runs the script for USE with the given environment; leaves the apt-get install line in $asked.
install() {
  rm -f "$work/sudo.log"
  env -i PATH="$work/bin:$work/bin-sudo" "${@:2}" bash "$script" "$1" >/dev/null 2>&1 || return
  asked=$(grep '^apt-get install' "$work/sudo.log" || true)
}

# use, environment, packages it must ask for, packages it must not ask for
while IFS='|' read -r use environment wanted unwanted; do
  # shellcheck disable=SC2086
  install "$use" $environment || { fail "$use ($environment) failed"; continue; }
  for p in $wanted; do [[ " $asked " == *" $p "* ]] || fail "$use ($environment) does not install $p"; done
  for p in $unwanted xauth sox; do [[ " $asked " != *" $p "* ]] || fail "$use ($environment) installs $p"; done
done <<'CASES'
play|DISPLAY=:0|cmake g++ libglfw3-dev libsdl2-mixer-dev libmpg123-dev fonts-dkg-handwriting|xvfb ffmpeg libgtest-dev apitrace
play|WAYLAND_DISPLAY=wayland-0|libglfw3-dev|xvfb ffmpeg
play|HOME=/nowhere|libglfw3-dev libegl-dev libegl-mesa0 libgl1-mesa-dri ffmpeg|xvfb libgtest-dev apitrace imagemagick x11-utils
test|DISPLAY=:0|libglfw3-dev libgtest-dev nlohmann-json3-dev libx11-dev libmpg123-dev xvfb apitrace x11-utils xdotool faketime strace imagemagick ffmpeg emscripten chromium-headless-shell firefox-esr pulseaudio nodejs|debootstrap wine g++-mingw-w64-x86-64-posix
web|DISPLAY=:0|libglfw3-dev emscripten chromium-headless-shell firefox-esr pulseaudio xvfb nodejs|libgtest-dev apitrace debootstrap
release|DISPLAY=:0|libglfw3-dev libmpg123-dev debootstrap xvfb faketime dpkg-dev clang lld ninja-build g++-mingw-w64-x86-64-posix wine wine64 zip unzip|apitrace libgtest-dev
CASES

# No sudo: it names what is missing, says how to get it, installs nothing and fails.
rm -f "$work/sudo.log"
status=0
message=$(env -i PATH="$work/bin" DISPLAY=:0 bash "$script" play 2>&1) || status=$?
[[ $status -eq 1 ]] || fail "without sudo: exit status $status, not 1"
[[ $message == *"no sudo"*"run this as root"* && $message == *"missing: cmake g++"* ]] ||
  fail "without sudo, the message does not say what to do: $message"
[[ ! -e $work/sudo.log ]] || fail "without sudo, something was run as root"

# --list prints exactly the packages the use installs, one a line, and runs nothing as root.
install test DISPLAY=:0
rm -f "$work/sudo.log"
listed=$(env -i PATH="$work/bin:$work/bin-sudo" DISPLAY=:0 bash "$script" --list test | tr '\n' ' ')
[[ "apt-get install -y -qq --no-install-recommends ${listed% }" == "$asked" ]] ||
  fail "--list test prints \"$listed\", but test asks for \"$asked\""
[[ ! -e $work/sudo.log ]] || fail "--list runs something as root"

# A use it does not know.
status=0
message=$(env -i PATH="$work/bin:$work/bin-sudo" bash "$script" everything 2>&1) || status=$?
[[ $status -eq 2 && $message == usage:* ]] || fail "an unknown use gives status $status: $message"

((failures == 0)) && echo "install-deps: all cases pass"
exit $((failures > 0))
