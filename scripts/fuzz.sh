#!/usr/bin/env bash
# Builds the libFuzzer targets of fuzz/ with clang in a build folder of their
# own (build-fuzz/) and runs each for SECONDS (default 60) on its seeds plus
# the inputs earlier runs found. Fails when a target crashes, hangs or runs
# out of memory or leaks; the input that did it is left in build-fuzz/crashes/.
#   bash scripts/fuzz.sh [SECONDS]
set -euo pipefail
seconds="${1:-60}"
root="$(cd "$(dirname "$0")/.." && pwd)"
build="$root/build-fuzz"
bash "$root/scripts/install-deps.sh"
launcher=()
command -v ccache >/dev/null && launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_CXX_COMPILER=clang++-14 \
      -DMAROVIA_FUZZ=ON -DMAROVIA_BUILD_TESTS=OFF "${launcher[@]}" >/dev/null
targets=(packet ini format layout script)
cmake --build "$build" -j"${FUZZ_JOBS:-$(nproc)}" --target "${targets[@]/#/fuzz_}"
mkdir -p "$build/crashes"
failed=0
for t in "${targets[@]}"; do
  corpus="$build/corpus/$t"
  mkdir -p "$corpus"
  log="$build/fuzz_$t.log"
  if QT_QPA_PLATFORM=offscreen "$build/fuzz/fuzz_$t" \
       -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 -max_len=65536 \
       -artifact_prefix="$build/crashes/$t-" "$corpus" "$root/fuzz/seeds/$t" >"$log" 2>&1; then
    echo "fuzz_$t: no crash in ${seconds} s ($(grep -o 'cov: [0-9]*' "$log" | tail -1))"
  else
    echo "fuzz_$t: FAILED, see $log and $build/crashes/" >&2
    tail -n 40 "$log" >&2
    failed=1
  fi
done
exit "$failed"
