#!/bin/sh
# Builds the report-engine benchmark in an optimized build and prints its
# figures: pages laid out per second and peak memory for a 2,000-row grouped report.
set -e
root=$(cd "$(dirname "$0")/.." && pwd)
build="${BUILD_DIR:-$root/build-bench-report}"
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DMAROVIA_BUILD_TESTS=OFF >/dev/null
cmake --build "$build" --target report_bench >/dev/null
QT_QPA_PLATFORM=offscreen "$build/bench/report_bench" "${1:-20}"
