#!/usr/bin/env bash
# Runs a command on a fresh virtual screen of its own (1600x900 unless --screen says otherwise)
# and stops the screen afterwards. The command's exit status is passed on.
#
#   tools/with-xvfb.sh [--screen WIDTHxHEIGHT] COMMAND [ARGUMENT...]
#
# If the screen does not come up, Xvfb's own words say why.
# SIGINT and SIGTERM are passed to the command; once it has ended the screen goes too, and the
# script exits with 130 or 143.
set -euo pipefail
screen=1600x900
if [[ ${1:-} == --screen ]]; then
  screen=${2:-}
  shift 2 || true
fi
if [[ ! $screen =~ ^[1-9][0-9]*x[1-9][0-9]*$ ]]; then
  echo "with-xvfb: --screen takes WIDTHxHEIGHT, e.g. 1920x1080, not '$screen'" >&2
  exit 2
fi
work=$(mktemp -d)
server=
command_pid=
stop() {
  if [[ -n $command_pid ]]; then
    kill "-$1" "$command_pid" 2>/dev/null || true
    wait "$command_pid" 2>/dev/null || true
  fi
  if [[ -n $server ]]; then
    kill "$server" 2>/dev/null || true
    wait "$server" 2>/dev/null || true
  fi
  rm -rf -- "$work"
}
trap 'stop TERM' EXIT
trap 'trap - EXIT; stop INT; exit 130' INT
trap 'trap - EXIT; stop TERM; exit 143' TERM

Xvfb -displayfd 3 -screen 0 "${screen}x24" -nolisten tcp 3>"$work/display" 2>"$work/xvfb.log" &
server=$!
# Generous, as a loaded machine starts it slowly; a server that gave up ends the wait at once.
for _ in $(seq 400); do
  [[ -s $work/display ]] && break
  kill -0 "$server" 2>/dev/null || break
  sleep 0.05
done
if [[ ! -s $work/display ]]; then
  echo "Xvfb did not start: $(tail -n 5 "$work/xvfb.log" | tr '\n' ' ')" >&2
  exit 1
fi

# In the background so that a signal reaches the traps at once; SIGINT is handed back to the
# command, which bash would otherwise leave ignored in a background job.
(
  trap - INT
  DISPLAY=":$(head -n1 "$work/display")" exec "$@"
) &
command_pid=$!
status=0
wait "$command_pid" || status=$?
command_pid=
exit "$status"
