#!/usr/bin/env bash
# The engineering gates CI runs before the test command:
#   format      every C++ file as .clang-format lays it out
#   lint        the code base's own rules (scripts/lint.sh)
#   sanitizers  the platform and export tests built and run under
#               AddressSanitizer and UndefinedBehaviorSanitizer
# (Warnings become errors in CI's main build: MAROVIA_WERROR=ON, see .ci/run.)
# Usage: scripts/gates.sh [format|lint|sanitizers]...   (no argument: all)
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
cd "$root"
jobs="$(nproc)"
gates=("$@")
((${#gates[@]})) || gates=(format lint sanitizers)

for gate in "${gates[@]}"; do
  case "$gate" in
    format)
      echo "== gate: format"
      # The tracked files in a clone; every C++ file of ours in a plain copy.
      if command -v git >/dev/null && git rev-parse --is-inside-work-tree >/dev/null 2>&1; then
        git ls-files -z -- '*.cpp' '*.cxx' '*.h'
      else
        find src tests bench db fuzz \( -name '*.cpp' -o -name '*.cxx' -o -name '*.h' \) -print0
      fi | xargs -0 clang-format --dry-run -Werror
      ;;
    lint)
      echo "== gate: lint"
      bash scripts/lint.sh
      ;;
    sanitizers)
      echo "== gate: sanitizers (platform, sagres)"
      cmake -S . -B build-sanitize -G Ninja -DCMAKE_BUILD_TYPE=Debug -DMAROVIA_SANITIZE=ON >/dev/null
      cmake --build build-sanitize -j"$jobs" --target tests_platform tests_sagres
      # The Firebird client keeps its process-wide caches until exit: leaks
      # are not what this gate looks for; every other finding fails it.
      (cd build-sanitize &&
        ASAN_OPTIONS=detect_leaks=0:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
          ctest -L 'platform|sagres' -j"$jobs" --output-on-failure --timeout 900)
      ;;
    *) echo "unknown gate: $gate" >&2; exit 2 ;;
  esac
done
