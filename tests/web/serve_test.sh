#!/usr/bin/env bash
# web/serve.sh in a tree of its own, with a stand-in page build that only says it ran: a bad or
# taken port is one line and status 2 before anything is built or served; the page is rebuilt
# when a source is newer than it and not otherwise; a served page answers, SIGTERM stops it (143).
set -uo pipefail
here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/../.." && pwd)
work=$(mktemp -d)
holder=
server=
cleanup() {
  [[ -z $holder ]] || kill "$holder" 2>/dev/null
  [[ -z $server ]] || kill "$server" 2>/dev/null
  wait 2>/dev/null
  rm -rf -- "$work"
}
trap cleanup EXIT
trap 'exit 130' INT
trap 'exit 143' TERM
failures=0
fail() { echo "not ok - $*"; failures=$((failures + 1)); }
ok() { echo "ok - $*"; }

tree="$work/a clone"
mkdir -p "$tree/web" "$tree/app" "$tree/audio" "$tree/render" "$tree/scenes" "$tree/assets" "$tree/tools/capture"
touch "$tree/CMakeLists.txt" "$tree/render/text.cpp"
cp "$root/web/serve.sh" "$root/web/serve.py" "$tree/web/"
cat >"$tree/web/build.sh" <<'STUB'
#!/bin/sh
mkdir -p build/web && echo page >build/web/index.html && echo built >>build/builds
STUB
chmod +x "$tree/web/build.sh"
builds() { cat "$tree/build/builds" 2>/dev/null | wc -l; }

# An address held by another program.
python3 -c 'import socket, sys, time
s = socket.socket(); s.bind(("127.0.0.1", 0)); s.listen()
print(s.getsockname()[1], flush=True); time.sleep(600)' >"$work/held" &
holder=$!
for _ in $(seq 100); do [[ -s $work/held ]] && break; sleep 0.05; done
held=$(cat "$work/held")

# Every refusal: status 2, one line on standard error, nothing built or served.
mkdir -p "$tree/build/web" && echo page >"$tree/build/web/index.html"
for ports in abc -1 70000 99999999 '8080 8081' "$held"; do
  # shellcheck disable=SC2086
  timeout 20 "$tree/web/serve.sh" $ports >"$work/out" 2>"$work/err"
  status=$?
  if [[ $status -eq 2 && ! -s $work/out && $(wc -l <"$work/err") -eq 1 && $(builds) -eq 0 ]]; then
    ok "port '$ports': $(cat "$work/err")"
  else
    fail "port '$ports': status $status, standard output '$(cat "$work/out")', error '$(cat "$work/err")', $(builds) builds"
  fi
done

# Served on a free port: the heading, the address, the page; SIGTERM ends it with 143.
serve() {
  timeout 20 "$tree/web/serve.sh" 0 >"$work/out" 2>"$work/err" &
  server=$!
  for _ in $(seq 200); do [[ $(wc -l <"$work/out") -ge 2 ]] && break; sleep 0.05; done
  local address
  address=$(sed -n 2p "$work/out")
  if [[ $(head -n1 "$work/out") == "Serving the show at this address (Ctrl+C stops):" &&
        $(python3 -c "import sys, urllib.request; print(urllib.request.urlopen(sys.argv[1]).read().decode().strip())" "$address") == page ]]; then ok "served at $address"; else fail "serving: $(cat "$work/out" "$work/err")"; fi
  kill -TERM "$server"
  wait "$server"
  local status=$?
  server=
  [[ $status -eq 143 ]] && ok "SIGTERM: status 143" || fail "SIGTERM: status $status"
}

touch -d '1 hour ago' "$tree/build/web/index.html"
serve
[[ $(builds) -eq 1 ]] && ok "a page older than a source is rebuilt" || fail "older page: $(builds) builds"
serve
[[ $(builds) -eq 1 ]] && ok "an up-to-date page is not rebuilt" || fail "up-to-date page: $(builds) builds"
rm -r "$tree/build/web"
serve
[[ $(builds) -eq 2 ]] && ok "a missing page is built" || fail "missing page: $(builds) builds"
exit $((failures > 0))
