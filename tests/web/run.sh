#!/usr/bin/env bash
# Builds the browser page in the given build folder and runs its tests in one browser, headless
# chromium or Firefox, beside the native show's frames. Where the browser is missing or cannot
# start the tests are skipped (status 77), except in CI (CI=true), where the page must be tested
# and that is a failure.
# Usage: run.sh chromium|firefox BUILD_DIR NATIVE_FRAMES_TOOL
#        (on an X display, for the native frames and Firefox's WebGL)
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/../.." && pwd)
browser=$1
build=$2
"$root/web/build.sh" "$build" >/dev/null
# In the background so that a signal reaches the trap at once; the test stops its browser and
# server on SIGINT and SIGTERM.
test_pid=
trap '[[ -z $test_pid ]] || { kill -TERM "$test_pid" 2>/dev/null; wait "$test_pid"; }; exit 143' TERM
trap '[[ -z $test_pid ]] || wait "$test_pid"; exit 130' INT
(
  trap - INT
  exec node "$here/page_test.js" "$browser" "$build/web" "$3" "$build/tests/web/screens/$browser" "$build/tools/show_parts"
) &
test_pid=$!
status=0
wait "$test_pid" || status=$?
test_pid=
if [[ $status -eq 77 && ${CI:-} == true ]]; then
  echo "FAILED: in CI the page must be tested, and the browser could not be started (see above)"
  exit 1
fi
exit "$status"
