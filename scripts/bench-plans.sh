#!/bin/sh
# Builds the plan check in an optimized build and runs it: collects every
# statement the monthly export, the report menus, the annual spreadsheets,
# LICON, the COP file and the expense spreadsheet send, over a small
# generated municipality, prepares each on the bench municipality (--scale 1)
# and prints its plan, flagging on a table of more than 500 rows each
# whole-table read that happens once per row of something else, and each
# index range read repeated per row whose bounds are constants rather than
# the outer row's (one that is the only way into its table is listed as
# staying). The statements inside the stored procedures those statements
# call are prepared and judged too. Arguments go to the check (--db FILE
# keeps and reuses the bench database, --detailed prints every explained
# plan and whole statement).
set -e
root=$(cd "$(dirname "$0")/.." && pwd)
build="${BUILD_DIR:-$root/build-bench}"
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DMAROVIA_BUILD_TESTS=OFF >/dev/null
cmake --build "$build" --target plan_check >/dev/null
QT_QPA_PLATFORM=offscreen "$build/bench/plan_check" "$@"
