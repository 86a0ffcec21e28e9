#!/usr/bin/env bash
# Fails, naming each one, if a process started under the given test run is still running. The
# run exports DEMO_TEST_RUN=ID before it starts and every process it starts inherits it, which
# tells them apart from anything else on the machine (another run's Xvfb, a desktop's own).
#
#   check-leftovers.sh ID
set -euo pipefail
trap 'exit 130' INT
trap 'exit 143' TERM
[[ $# -eq 1 && -n $1 ]] || { echo "usage: check-leftovers.sh ID" >&2; exit 2; }
mark="DEMO_TEST_RUN=$1"

# Builtins only, so that the scan starts no process of its own that it could find.
parent_of() {
  local stat
  { read -r stat <"/proc/$1/stat"; } 2>/dev/null || return 1
  stat=${stat##*) }
  read -r _ parent _ <<<"$stat"
}

# This script and those that called it carry the mark too.
callers=" "
pid=$$
while [[ $pid -gt 1 ]] && parent_of "$pid"; do
  callers+="$pid "
  pid=$parent
done

scan() {
  found=()
  local dir pid stat entry marked entries command
  for dir in /proc/[0-9]*; do
    pid=${dir#/proc/}
    [[ $callers == *" $pid "* ]] && continue
    { read -r stat <"$dir/stat"; } 2>/dev/null || continue
    stat=${stat##*) }
    [[ ${stat%% *} != Z ]] || continue
    { mapfile -d '' entries <"$dir/environ"; } 2>/dev/null || continue
    marked=
    for entry in "${entries[@]}"; do [[ $entry == "$mark" ]] && marked=1 && break; done
    [[ -n $marked ]] || continue
    { mapfile -d '' command <"$dir/cmdline"; } 2>/dev/null || continue
    found+=("$pid ${command[*]}")
  done
}

# A process that has just been told to stop gets a moment to go.
for _ in 1 2 3 4 5 6 7 8 9 10; do
  scan
  [[ ${#found[@]} -eq 0 ]] && exit 0
  sleep 0.5
done
echo "Processes the tests started are still running:" >&2
printf '  %s\n' "${found[@]}" >&2
exit 1
