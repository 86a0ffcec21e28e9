#!/usr/bin/env bash
# Builds the browser page and runs its tests in headless chromium, beside the native show's frames.
# Usage: run.sh NATIVE_FRAMES_TOOL   (on an X display, for the native frames)
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/../.." && pwd)
"$root/web/build.sh" >/dev/null
exec node "$here/page_test.js" "$root/build/web" "$1" "$root/build/tests/web/screens"
