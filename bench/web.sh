#!/usr/bin/env bash
# Frame rates of the browser page per phase in headless chromium with SwiftShader at 1600x900,
# beside the native show's on a virtual screen of this machine, from the second each part of the
# show is sampled at (show_parts). Builds what it needs first: the page in build/, the native show
# with the tests' clock library in the benchmark's build-bench/.
#   bench/web.sh [SECONDS]   (seconds measured per phase and mode, default 5)
# Prints a table and writes build/web-bench/results.json.
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${1:-5}

server=""
work=$(mktemp -d)
cleanup() { [ -n "$server" ] && kill "$server" 2>/dev/null; rm -rf "$work"; return 0; }
trap cleanup EXIT
trap 'exit 130' INT
trap 'exit 143' TERM

./web/build.sh >/dev/null
cmake -S . -B build-bench -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build build-bench -j"$(nproc)" --target show virtual_clock show_parts >/dev/null

# Each part of the show from its sample second.
parts=$(build-bench/tools/show_parts)
mapfile -t names < <(awk '$1 == "part" { print $2 }' <<<"$parts")
mapfile -t starts < <(awk '$1 == "part" { print $5 }' <<<"$parts")

/usr/bin/python3 web/serve.py build/web 0 >"$work/address" &
server=$!
for _ in $(seq 50); do [ -s "$work/address" ] && break; sleep 0.1; done
address=$(head -n1 "$work/address")

echo "Measuring the page (${seconds} s per phase and mode)..."
node bench/web_bench.js "$address" build-bench/tools/show_parts "$seconds" "${starts[@]}" >"$work/page"
echo "Measuring the native show..."
# ld.so splits LD_PRELOAD at spaces and colons: the library goes by an inherited descriptor's name.
exec {clock_fd}<build-bench/tests/libvirtual_clock.so
(cd build-bench/show && ../../tools/with-xvfb.sh ../../bench/phase_fps.sh "$seconds" "${starts[@]}" -- \
  env LD_PRELOAD="/proc/self/fd/$clock_fd" ./demo) >"$work/native"

mkdir -p build/web-bench
/usr/bin/python3 - "$work/page" "$work/native" build/web-bench/results.json "${names[@]}" <<'PY'
import json, sys
page = [json.loads(line) for line in open(sys.argv[1]) if line.startswith("{")]
native = dict(line.split() for line in open(sys.argv[2]))
names = sys.argv[4:]
rows = []
print("frames a second; page paced: the browser calls at its 60 Hz refresh; limit off: as often as")
print("it can, and the page's pacing alone decides; unpaced: every call draws, limit off")
print(f"{'phase':<12} {'second':>6} {'page paced':>11} {'limit off':>10} {'unpaced':>8} {'native':>8}")
for name, p in zip(names, page):
    row = {"phase": name, "second": p["from"], "pagePacedFps": round(p["pacedFps"], 1),
           "pagePacedLimitOffFps": round(p["pacedUnlimitedFps"], 1),
           "pageUnpacedFps": round(p["unpacedFps"], 1), "nativeFps": float(native[str(p["from"])])}
    rows.append(row)
    print(f"{name:<12} {row['second']:>6} {row['pagePacedFps']:>11} {row['pagePacedLimitOffFps']:>10} "
          f"{row['pageUnpacedFps']:>8} {row['nativeFps']:>8}")
json.dump(rows, open(sys.argv[3], "w"), indent=1)
PY
echo "Written: build/web-bench/results.json"
