#!/usr/bin/env bash
# Installs every Debian package that building, playing and testing the demo need.
# Does nothing when they are all present already.
set -euo pipefail

packages=(
  # build
  cmake g++ make pkg-config python3-glad
  libglfw3-dev libglm-dev libfreetype-dev libstb-dev libsdl2-mixer-dev libmpg123-dev libasound2-dev libmp3lame-dev libgtest-dev nlohmann-json3-dev
  # the font the show writes its texts in
  fonts-dkg-handwriting
  # headless runs, screenshots, key presses, clock control, GL call streams, sound and video
  xvfb xauth libgl1-mesa-dri x11-utils x11-apps xdotool faketime apitrace strace imagemagick sox ffmpeg
)

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0

echo "Installing: ${missing[*]}"
sudo=""
[ "$(id -u)" -eq 0 ] || sudo="sudo"
export DEBIAN_FRONTEND=noninteractive
$sudo apt-get update -qq
$sudo apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
