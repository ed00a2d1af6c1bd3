#!/usr/bin/env bash
# Installs what is missing, builds, and runs every test (ctest), with a real
# Firebird server on 127.0.0.1 for the server-mode tests.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
cd "$root"
jobs="$(nproc)"
echo "== packages"
bash scripts/install-deps.sh
echo "== configure"
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DMAROVIA_WERROR="${MAROVIA_WERROR:-OFF}" >/dev/null
echo "== build ($jobs jobs)"
cmake --build build -j"$jobs"
echo "== test server"
trap 'bash "$root/scripts/fbserver.sh" stop || true' EXIT
# An assignment, not eval of a substitution: a failed start stops here.
server_env="$(bash "$root/scripts/fbserver.sh" start)"
eval "$server_env"
echo "== tests"
# Every spreadsheet engine the tests start must end with them. The offices
# that run already (one the program keeps open for the expense spreadsheet,
# another run's) are not theirs: a snapshot is taken before, and an office
# counts as left only when it was not running then and carries this run's
# mark, which every process the tests start inherits.
offices() { pgrep -f 'accept=pipe,name=marovia_' | sort || true; }
offices_before="$(offices)"
export MAROVIA_TEST_RUN="$$-$(date +%s%N)"
cd build
ctest -j"$jobs" --output-on-failure --timeout 600
left=()
for pid in $(comm -13 <(printf '%s\n' "$offices_before") <(offices)); do
  if tr '\0' '\n' <"/proc/$pid/environ" 2>/dev/null | grep -qx "MAROVIA_TEST_RUN=$MAROVIA_TEST_RUN"; then
    left+=("$pid")
  fi
done
if ((${#left[@]})); then
  echo "LibreOffice processes left by the tests:" >&2
  ps -o pid=,args= -p "$(IFS=,; echo "${left[*]}")" >&2 || true
  exit 1
fi
