#!/bin/sh
# Builds the registers' benchmark in an optimized build and prints its
# figures: "Alterar Todas" and Salvar over the suppliers and the bank
# accounts, and the extra-revenue relationship's "Desmarcar Todos" and Salvar,
# at several sizes (5,000, 10,000, 20,000 and 40,000 rows unless sizes are
# given), each beside the time the database needs for the same writes alone,
# and how each grows per doubling of the rows. Medians of three runs unless
# --runs N is given.
#
#   bash scripts/bench-registers.sh [--runs N] [rows ...]
set -e
root=$(cd "$(dirname "$0")/.." && pwd)
build="${BUILD_DIR:-$root/build-bench-registers}"
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DMAROVIA_BUILD_TESTS=OFF >/dev/null
cmake --build "$build" --target registers_bench >/dev/null
QT_QPA_PLATFORM=offscreen "$build/bench/registers_bench" "$@"
