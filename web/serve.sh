#!/usr/bin/env bash
# Builds the page when it is missing or older than its sources and serves build/web/ on this
# machine only (127.0.0.1), printing the address to open.
# Usage: web/serve.sh [PORT]   (default 8080; 0 picks a free one)
# A port that is not a number from 0 to 65535, or that another program holds, is said in one line
# with status 2.
set -euo pipefail
cd "$(dirname "$0")/.."
usage="usage: web/serve.sh [PORT]   (a number from 0 to 65535; 0: any free one)"
[[ $# -le 1 ]] || { echo "$usage" >&2; exit 2; }
port=${1:-8080}
if [[ ! $port =~ ^[0-9]{1,5}$ ]] || ((10#$port > 65535)); then
  echo "serve: the port must be a number from 0 to 65535 (0: any free one), not '$port'" >&2
  exit 2
fi

# Everything the page is made from: the show's code and files, and the page's own edges.
page=build/web/index.html
sources=(CMakeLists.txt app audio render scenes assets web tools/capture)
if [[ ! -f $page || -n $(find "${sources[@]}" -newer "$page" -print -quit) ]]; then
  # In the background, so that a signal is answered at once. Ctrl+C reaches the build's whole
  # process group by itself; SIGTERM is passed on.
  (
    trap - INT
    exec ./web/build.sh
  ) &
  builder=$!
  trap 'wait "$builder"; exit 130' INT
  trap 'kill "$builder" 2>/dev/null; wait "$builder"; exit 143' TERM
  wait "$builder"
  trap - INT TERM
fi
exec /usr/bin/python3 web/serve.py build/web "$((10#$port))" "Serving the show at this address (Ctrl+C stops):"
