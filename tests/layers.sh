#!/usr/bin/env bash
# The house reads top-down: app/ may include scenes/, render/ and audio/; scenes/ only render/ and
# audio/; render/ and audio/ nothing of the others. On top, web/ (the page), tools/ and bench/ may
# include every layer below but not each other. The tests may include everything; of theirs only
# tests/support/, the clock library and the preload helper, is shared, with bench/, which runs the
# bare show as the tests do. Prints every include that reaches up or sideways.
set -euo pipefail
cd "$(dirname "$0")/.."

reaching_up() {  # folder, then the folders it must not include
  local folder=$1; shift
  local pattern
  pattern=$(printf '"%s/|' "$@")
  grep -rnE "#include (${pattern%|})" "$folder" || true
}

found=$(
  reaching_up scenes app web tools bench tests
  reaching_up render app scenes audio web tools bench tests
  reaching_up audio app scenes render web tools bench tests
  reaching_up app web tools bench tests
  reaching_up web tools bench tests
  reaching_up tools web bench tests
  reaching_up bench web tools
  grep -rnE '#include "tests/' bench | grep -v '#include "tests/support/' || true
)
if [[ -n $found ]]; then
  echo "includes that reach up a layer or sideways:"
  echo "$found"
  exit 1
fi
echo "layers: every include points down"
