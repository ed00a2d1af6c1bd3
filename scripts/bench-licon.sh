#!/bin/sh
# Builds the LICON benchmark in an optimized build and runs it: 100
# procurements of 20 items each (--procurements N --items N to change),
# filled through a private headless LibreOffice Calc; prints the engine's
# start, seconds per workbook, cells per second, the database's time for the
# same statements and the peak memory.
set -e
root=$(cd "$(dirname "$0")/.." && pwd)
build="${BUILD_DIR:-$root/build-bench}"
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DMAROVIA_BUILD_TESTS=OFF >/dev/null
cmake --build "$build" --target licon_bench >/dev/null
QT_QPA_PLATFORM=offscreen "$build/bench/licon_bench" "$@"
