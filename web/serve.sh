#!/usr/bin/env bash
# Builds the page when it is missing and serves build/web/ on this machine only (127.0.0.1),
# printing the address to open. Usage: web/serve.sh [PORT]   (default 8080; 0 picks a free one)
set -euo pipefail
cd "$(dirname "$0")/.."
[ -f build/web/index.html ] || ./web/build.sh
echo "Serving the show at this address (Ctrl+C stops):"
exec /usr/bin/python3 web/serve.py build/web "${1:-8080}"
