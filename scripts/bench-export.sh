#!/bin/sh
# Builds the export benchmark in an optimized build and runs it: generates a
# large municipality (--scale 1: 30,000 commitments, 20,000 collections, over
# 300,000 journal rows), runs the December export and prints each file's time
# beside the time the database needs for the same statements alone, and the
# peak memory. Arguments go to the bench (e.g. --scale 0.02 for a quick check,
# --scales 1,2 for the growth ratio, --db FILE to keep the generated database
# and reuse it in the next run). Two other cases: --errors times recording
# 2,000 to 16,000 data errors on the export module alone beside adding the
# same rows to an empty list, and the December run with and without thousands
# of errors (every commitment with one history text); --files NAME,NAME with
# --scales 1,2,4 times only those court files at each scale and prints their
# growth per doubling. Each prints medians of --runs rounds (3 by default),
# taken in turn, and the median of the paired ratios with their spread.
set -e
root=$(cd "$(dirname "$0")/.." && pwd)
build="${BUILD_DIR:-$root/build-bench}"
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DMAROVIA_BUILD_TESTS=OFF >/dev/null
cmake --build "$build" --target export_bench >/dev/null
QT_QPA_PLATFORM=offscreen "$build/bench/export_bench" "$@"
