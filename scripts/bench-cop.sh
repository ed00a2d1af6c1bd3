#!/bin/sh
# Builds the COP and expense-spreadsheet benchmark in an optimized build and
# runs it over the export bench's large municipality, read through first: the
# COP file for the year and the expense query, each beside the database's time
# for its statements alone, and the spreadsheet filled through headless
# LibreOffice in one block against cell by cell, each taken three times in turn
# (medians and spread). Arguments go to the bench (--scale 0.02 for a quick
# check, --repeat N for more runs).
set -e
root=$(cd "$(dirname "$0")/.." && pwd)
build="${BUILD_DIR:-$root/build-bench}"
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DMAROVIA_BUILD_TESTS=OFF >/dev/null
cmake --build "$build" --target cop_bench >/dev/null
QT_QPA_PLATFORM=offscreen "$build/bench/cop_bench" "$@"
