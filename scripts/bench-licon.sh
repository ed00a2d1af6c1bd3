#!/bin/sh
# Builds the LICON benchmark in an optimized build and runs it: 100
# procurements of 20 items each (--procurements N --items N to change),
# filled through a private headless LibreOffice Calc, beside its floor (the
# same template copies opened, saved and closed with nothing written), each
# on an office of its own, in turn three times (--repeat N for more); prints
# both by kind of work with medians and spread, the median of each round's
# run / floor ratio with its spread (the target: at most 1.4) in wall and in
# processor time, the office converting as many same-size CSV files, the
# database's time for the run's statements and the peak memory.
set -e
root=$(cd "$(dirname "$0")/.." && pwd)
build="${BUILD_DIR:-$root/build-bench}"
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DMAROVIA_BUILD_TESTS=OFF >/dev/null
cmake --build "$build" --target licon_bench >/dev/null
QT_QPA_PLATFORM=offscreen "$build/bench/licon_bench" "$@"
