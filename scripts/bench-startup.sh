#!/bin/sh
# Builds the program and the start-up benchmark in an optimized build and
# runs it: the median start-up to the main window beside a bare Qt window
# with one database attach, and their ratio. Arguments go to the bench
# (e.g. --runs 5).
set -e
root=$(cd "$(dirname "$0")/.." && pwd)
build="${BUILD_DIR:-$root/build-bench}"
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DMAROVIA_BUILD_TESTS=OFF >/dev/null
cmake --build "$build" --target startup_bench marovia >/dev/null
"$build/bench/startup_bench" "$@"
