#!/bin/sh
# Builds the annual expense-spreadsheet benchmark in an optimized build and
# runs it over the export bench's large municipality, read through first: the
# query beside its statements alone, the filling through headless LibreOffice
# in blocks of rows and the save beside the office converting the same rows
# from CSV, each taken in turn three times (medians and spread), with the peak
# memory. Arguments go to the bench (--scale 0.02 for a quick check, --repeat
# N for more runs).
set -e
root=$(cd "$(dirname "$0")/.." && pwd)
build="${BUILD_DIR:-$root/build-bench}"
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DMAROVIA_BUILD_TESTS=OFF >/dev/null
cmake --build "$build" --target annual_bench >/dev/null
QT_QPA_PLATFORM=offscreen "$build/bench/annual_bench" "$@"
