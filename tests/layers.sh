#!/usr/bin/env bash
# The house reads top-down: app/ may include scenes/, render/ and audio/; scenes/ only render/ and
# audio/; render/ and audio/ nothing of the others. Prints every include that reaches up.
set -euo pipefail
cd "$(dirname "$0")/.."

reaching_up() {  # folder, then the folders it must not include
  local folder=$1; shift
  local pattern
  pattern=$(printf '"%s/|' "$@")
  grep -rnE "#include (${pattern%|})" "$folder" || true
}

found=$(
  reaching_up scenes app
  reaching_up render app scenes audio
  reaching_up audio app scenes render
)
if [[ -n $found ]]; then
  echo "includes that reach up a layer:"
  echo "$found"
  exit 1
fi
echo "layers: every include points down"
