#!/bin/sh
# Builds the annual expense-spreadsheet benchmark in an optimized build and
# runs it over the export bench's large municipality at scales 1 and 4
# (--scales A,B,... to change), read through first: the query beside its
# statements alone, the filling through headless LibreOffice in blocks of
# rows, on as many ".xls" sheets as the rows need, and the save, beside the
# office alone writing the same rows (one CSV file per sheet, opened and
# saved as ".xls"), each taken in turn three times (medians and spread,
# --repeat N for more); then the rows read back from both sides' files
# beside the query's, the files' sizes and the peak memory of the program
# and of the office. The goal: fill and save at most 1.5 times the office
# alone.
set -e
root=$(cd "$(dirname "$0")/.." && pwd)
build="${BUILD_DIR:-$root/build-bench}"
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DMAROVIA_BUILD_TESTS=OFF >/dev/null
cmake --build "$build" --target annual_bench >/dev/null
QT_QPA_PLATFORM=offscreen "$build/bench/annual_bench" "$@"
