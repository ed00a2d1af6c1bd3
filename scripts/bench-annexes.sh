#!/bin/sh
# Builds the annex benchmark in an optimized build and runs it: generates the
# export bench's large municipality (--scale 1: 30,000 commitments) and reads
# it through, prints the monthly annexes of December and annex XVIII of the
# year, each report's time beside the time its statements need alone (three
# runs of each in turn: medians and spread), and the peak memory. Annex VII and
# the bank statement run first each in a process of its own: report against
# statements, the layout alone against statements, the engine's PDF against a
# bare PDF writer of the same items (paired ratios, medians and spread), and
# their peak memory. Arguments go to the bench (--scale 0.02 for a quick
# check, --repeat N for more runs).
set -e
root=$(cd "$(dirname "$0")/.." && pwd)
build="${BUILD_DIR:-$root/build-bench}"
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DMAROVIA_BUILD_TESTS=OFF >/dev/null
cmake --build "$build" --target annex_bench >/dev/null
QT_QPA_PLATFORM=offscreen "$build/bench/annex_bench" "$@"
