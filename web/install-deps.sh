#!/usr/bin/env bash
# Installs the Debian packages the browser page needs on top of the native build's: the compiler
# that turns our C++ into WebAssembly, and the headless browser that its tests and benchmark run
# in, driven from Node.
# Does nothing when they are all present already.
set -euo pipefail

packages=(emscripten chromium-headless-shell nodejs python3)

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0

echo "Installing: ${missing[*]}"
sudo=""
[ "$(id -u)" -eq 0 ] || sudo="sudo"
export DEBIAN_FRONTEND=noninteractive
install() {
  $sudo apt-get -o DPkg::Lock::Timeout=900 install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
}
# The package lists are refreshed only when they are too old to know the packages.
install || { $sudo apt-get -o DPkg::Lock::Timeout=900 update -qq && install; }
