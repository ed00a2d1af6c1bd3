#!/usr/bin/env bash
# The demo command while the demo's program is open: it stops at once,
# before it installs or builds anything, says in Portuguese that the program
# must be closed first and ends with an error status. A copy of the command
# runs in a scratch tree whose .run/bin/marovia is a running stand-in.
# Usage: scripts/run-demo_test.sh   (ctest runs it under the app label)
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
work="$(mktemp -d)"
holder=
cleanup() {
  [ -z "$holder" ] || kill "$holder" 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT
mkdir -p "$work/scripts" "$work/.run/bin"
cp "$root/scripts/run-demo.sh" "$work/scripts/run-demo.sh"
cp "$(command -v sleep)" "$work/.run/bin/marovia"
"$work/.run/bin/marovia" 300 &
holder=$!
# Until the stand-in is the program its process runs.
for _ in $(seq 100); do
  [ "$(readlink "/proc/$holder/exe" 2>/dev/null)" = "$(realpath "$work/.run/bin/marovia")" ] && break
  sleep 0.05
done

status=0
output="$(DISPLAY=:99 BUILD_DIR="$work/build" bash "$work/scripts/run-demo.sh" 2>&1)" || status=$?
fail() {
  echo "FAIL: $*" >&2
  printf '%s\n' "$output" >&2
  exit 1
}
[ "$status" -ne 0 ] || fail "the command ended well with the program open"
grep -q "está aberto: feche o programa e rode este comando de novo" <<<"$output" ||
  fail "no word that the program is open"
! grep -q "== 1/4" <<<"$output" || fail "it went on to install and build"
echo "run-demo.sh stops while the demo's program is open"
