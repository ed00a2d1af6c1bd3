#!/bin/sh
# Builds the export benchmark in an optimized build and runs it: generates a
# large municipality (--scale 1: 30,000 commitments, 20,000 collections, over
# 300,000 journal rows), runs the December export and prints each file's time
# beside the time the database needs for the same statements alone, and the
# peak memory. Arguments go to the bench (e.g. --scale 0.02 for a quick check,
# --scales 1,2 for the growth ratio, --db FILE to keep the generated database
# and reuse it in the next run).
set -e
root=$(cd "$(dirname "$0")/.." && pwd)
build="${BUILD_DIR:-$root/build-bench}"
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DMAROVIA_BUILD_TESTS=OFF >/dev/null
cmake --build "$build" --target export_bench >/dev/null
QT_QPA_PLATFORM=offscreen "$build/bench/export_bench" "$@"
