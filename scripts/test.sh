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
cd build
ctest -j"$jobs" --output-on-failure --timeout 600
# Every spreadsheet engine the tests started must have ended with them.
if pgrep -f 'accept=pipe,name=marovia_' >/dev/null; then
  echo "LibreOffice processes left by the tests:" >&2
  pgrep -af 'accept=pipe,name=marovia_' >&2
  exit 1
fi
