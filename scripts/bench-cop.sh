#!/bin/sh
# Builds the COP and expense-spreadsheet benchmark in an optimized build and
# runs it over the export bench's large municipality: the COP file for the
# year beside the database's time for its statements, the expense query, and
# the spreadsheet filled through headless LibreOffice in one block against
# cell by cell. Arguments go to the bench (--scale 0.02 for a quick check).
set -e
root=$(cd "$(dirname "$0")/.." && pwd)
build="${BUILD_DIR:-$root/build-bench}"
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DMAROVIA_BUILD_TESTS=OFF >/dev/null
cmake --build "$build" --target cop_bench >/dev/null
QT_QPA_PLATFORM=offscreen "$build/bench/cop_bench" "$@"
