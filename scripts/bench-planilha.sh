#!/usr/bin/env bash
# Builds the expense-spreadsheet benchmark in an optimized build and runs it
# over the export bench's large municipality.
#
# First its memory at scales 1 and 2 (--scales A,B to change, --repeat N for
# more rounds): the preparation's added peak memory and time beside its
# floor (the same rows read and let go), the rows kept as one list of values
# per row, and the preparation with the sheet's rows built, each case in a
# child process of its own, in turn three times; prints medians with their
# spread, each case against the floor as the median of the rounds' own
# ratios, and the growth in KiB per added row (the target for the
# preparation: at most 0.5).
#
# Then the whole year at scale 4 (--office-scale S; 0 leaves it out) through
# LibreOffice Calc under the program's default limits, as the form fills it:
# the preparation and fill times, the rows read back from the sheet beside
# the dataset's, and the peak memory of the program and of the office. The
# headless office unless --desktop is given (a display and the full
# LibreOffice needed), which fills and shows the workbook in the user's
# office as the form does.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build="${BUILD_DIR:-$root/build-bench}"
memory=() office=(--office --scale 4)
while (($#)); do
  case "$1" in
    --office-scale) office[2]="$2"; shift 2 ;;
    --desktop) office+=(--desktop); shift ;;
    --repeat) memory+=("$1" "$2"); office+=("$1" "$2"); shift 2 ;;
    *) memory+=("$1"); shift ;;
  esac
done
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DMAROVIA_BUILD_TESTS=OFF >/dev/null
cmake --build "$build" --target planilha_bench >/dev/null
"$build/bench/planilha_bench" "${memory[@]}"
if [[ "${office[2]}" != 0 ]]; then
  echo
  "$build/bench/planilha_bench" "${office[@]}"
fi
