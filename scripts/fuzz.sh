#!/usr/bin/env bash
# Builds the libFuzzer targets of fuzz/ with clang in a build folder of their
# own (build-fuzz/) and runs each for SECONDS (default 60) on its seeds plus
# the inputs earlier runs found. Fails when a target crashes, hangs or runs
# out of memory or leaks; the input that did it is left in build-fuzz/crashes/.
# Leaks of the system's libraries named in fuzz/lsan.supp are not ours and
# do not fail it; first it checks that such a leak passes and that a leak
# planted in our code still fails.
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
cmake --build "$build" -j"${FUZZ_JOBS:-$(nproc)}" --target "${targets[@]/#/fuzz_}" fuzz_system_leak fuzz_planted_leak
mkdir -p "$build/crashes"
export LSAN_OPTIONS="suppressions=$root/fuzz/lsan.supp"
# Reports name functions and files (clang-14's own symbolizer, which the
# sanitizers do not find by its versioned name).
symbolizer=/usr/lib/llvm-14/bin/llvm-symbolizer
[ -x "$symbolizer" ] && export ASAN_SYMBOLIZER_PATH="$symbolizer"
# The suppressions do their work and no more: a leak inside fontconfig
# passes; a leak allocated in our code, beside fontconfig's, fails and is
# named in the report.
check="$build/fuzz_leak_check.log"
leak_check() {  # target, expected outcome (pass or fail)
  local ok=no
  if QT_QPA_PLATFORM=offscreen "$build/fuzz/$1" -runs=100 -artifact_prefix="$build/crashes/$1-" >"$check" 2>&1; then
    [ "$2" = pass ] && ok=yes
  else
    [ "$2" = fail ] && grep -q 'detected memory leaks' "$check" && grep -q 'plantedLeak' "$check" && ok=yes
  fi
  rm -f "$build/crashes/$1-"*
  if [ "$ok" = no ]; then
    echo "fuzz: $1 should $2 under fuzz/lsan.supp (see $check)" >&2
    tail -n 40 "$check" >&2
    exit 1
  fi
}
leak_check fuzz_system_leak pass
leak_check fuzz_planted_leak fail
echo "fuzz: fontconfig's leaks are passed over, a leak planted in our code is still reported"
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
