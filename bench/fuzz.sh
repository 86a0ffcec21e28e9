#!/usr/bin/env bash
# Runs each fuzz target of the readers (tests/fuzz/) for a while and reports how many inputs a
# second it tries and the coverage it reaches: edges of our instrumented code (libFuzzer's "cov")
# and input features ("ft"). Builds them with clang in build-fuzz/ first. New inputs stay in
# build-fuzz/tests/fuzz/found/; an input that fails is kept as build-fuzz/tests/fuzz/NAME-crash-*.
#
#   bench/fuzz.sh [SECONDS]   (per target, default 60)
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${1:-60}
[[ $seconds =~ ^[1-9][0-9]*$ ]] || { echo "usage: bench/fuzz.sh [SECONDS]" >&2; exit 2; }
./tools/install-deps.sh fuzz
CC=clang CXX=clang++ cmake -S . -B build-fuzz -DDEMO_TESTS=OFF -DDEMO_FUZZ=ON \
  -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build-fuzz -j"$(nproc)" --target fuzz

fuzz=build-fuzz/tests/fuzz
log=$(mktemp)
target_pid=
trap '[[ -z $target_pid ]] || kill "$target_pid" 2>/dev/null; wait; rm -f "$log"' EXIT
trap 'exit 130' INT
trap 'exit 143' TERM
results=()
printf '%-14s %12s %10s %8s %8s  %s\n' target inputs inputs/s cov ft found
for target in "$fuzz"/fuzz_*; do
  name=${target##*/fuzz_}
  extra=()
  [[ $name != font_file ]] || extra=("$fuzz/font-seed")
  status=0
  "$target" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 -close_fd_mask=1 -print_final_stats=1 \
    -artifact_prefix="$fuzz/$name-" "$fuzz/found/$name" "tests/fuzz/corpus/$name" "${extra[@]}" 2>"$log" &
  target_pid=$!
  wait "$target_pid" || status=$?
  target_pid=
  inputs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$log")
  rate=$(sed -n 's/^stat::average_exec_per_sec: *//p' "$log")
  last=$(grep -E '^#[0-9]+' "$log" | tail -n1)
  cov=$(sed -n 's/.* cov: \([0-9]*\).*/\1/p' <<<"$last")
  ft=$(sed -n 's/.* ft: \([0-9]*\).*/\1/p' <<<"$last")
  found=none
  [[ $status -eq 0 ]] || found="FAILED (status $status): $(grep -m1 -E 'ERROR|SUMMARY|deadly' "$log" || true)"
  printf '%-14s %12s %10s %8s %8s  %s\n' "$name" "${inputs:-?}" "${rate:-?}" "${cov:-?}" "${ft:-?}" "$found"
  results+=("{\"target\": \"$name\", \"seconds\": $seconds, \"inputs\": ${inputs:-0}, \"inputs_per_second\": ${rate:-0}, \"coverage\": ${cov:-0}, \"features\": ${ft:-0}, \"failed\": $([[ $status -eq 0 ]] && echo false || echo true)}")
done
{
  echo "{\"load_average\": \"$(cut -d' ' -f1-3 /proc/loadavg)\", \"targets\": ["
  (IFS=$'\n'; echo "${results[*]}" | sed '$!s/$/,/')
  echo "]}"
} >"$fuzz/results.json"
echo "Load average $(cut -d' ' -f1-3 /proc/loadavg); figures in $fuzz/results.json"
