#!/usr/bin/env bash
# Builds the show and the benchmark in release mode (build-bench/) and measures them on a virtual
# 1600x900 screen of their own. bench/README.md tells what the figures mean.
#
#   bench/run.sh [--runs N]
set -euo pipefail
cd "$(dirname "$0")/.."
./tools/install-deps.sh test
cmake -S . -B build-bench -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build build-bench -j"$(nproc)" --target benchmark
exec tools/with-xvfb.sh build-bench/bench/bench_runner "$@"
