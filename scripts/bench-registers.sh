#!/bin/sh
# Builds the registers' benchmark in an optimized build and prints its
# figures: "Alterar Todas" and Salvar over 5,000 suppliers and 5,000 bank
# accounts, and the extra-revenue relationship over 5,000 fichas (open, first
# paint, "Desmarcar Todos" and Salvar), each save beside the time the database
# needs for the same writes alone.
set -e
root=$(cd "$(dirname "$0")/.." && pwd)
build="${BUILD_DIR:-$root/build-bench-registers}"
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DMAROVIA_BUILD_TESTS=OFF >/dev/null
cmake --build "$build" --target registers_bench >/dev/null
QT_QPA_PLATFORM=offscreen "$build/bench/registers_bench" "${1:-5000}"
