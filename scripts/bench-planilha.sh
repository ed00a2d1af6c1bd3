#!/bin/sh
# Builds the expense-spreadsheet memory benchmark in an optimized build and
# runs it over the export bench's large municipality at scales 1 and 2
# (--scales A,B to change, --repeat N for more rounds): the preparation's
# added peak memory and time beside its floor (the same rows read and let go),
# the rows kept as one list of values per row, and the preparation with the
# sheet's rows built, each case in a child process of its own, in turn three
# times; prints medians with their spread, each case against the floor as the
# median of the rounds' own ratios, and the growth in KiB per added row (the
# target for the preparation: at most 0.5).
set -e
root=$(cd "$(dirname "$0")/.." && pwd)
build="${BUILD_DIR:-$root/build-bench}"
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DMAROVIA_BUILD_TESTS=OFF >/dev/null
cmake --build "$build" --target planilha_bench >/dev/null
"$build/bench/planilha_bench" "$@"
