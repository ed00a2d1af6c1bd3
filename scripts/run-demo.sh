#!/usr/bin/env bash
# Starts MAROVIA on demo databases (embedded engine) laid out as the program
# expects them under .run/ of the repository:
#   .run/bin/marovia, .run/bin/VOLM.INI          program and its settings file
#   .run/VOLM_8/CIDADES/DEMO/ARQ2026/VOLM2026.FDB working-year database
#   .run/VOLM_8/TABDEF/TCE_PCASP.FDB             rules database
# Delete .run/ to start again from fresh demo databases.
# Usage: scripts/run-demo.sh [user name]    (BUILD_DIR selects the build folder)
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build="${BUILD_DIR:-$root/build}"
run="$root/.run"
year=2026
user="${1:-DEMO}"

bash "$root/scripts/install-deps.sh"
[ -f "$build/CMakeCache.txt" ] || cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo
cmake --build "$build" --target marovia marovia-dbtool marovia-licon-templates

data="$run/VOLM_8/CIDADES/DEMO"
mkdir -p "$run/bin" "$data/ARQ$year" "$run/VOLM_8/TABDEF"
# The databases belong to the program's database user, so that its
# connections may read and write every table.
export ISC_USER="${MAROVIA_DB_USER:-TRQVOLM8}" ISC_PASSWORD="${MAROVIA_DB_PASSWORD:-wumb}"
[ -f "$data/ARQ$year/VOLM$year.FDB" ] ||
  "$build/marovia-dbtool" create "$data/ARQ$year/VOLM$year.FDB" "$root/db/accounting" "$root/db/demo/accounting"
[ -f "$run/VOLM_8/TABDEF/TCE_PCASP.FDB" ] ||
  "$build/marovia-dbtool" create "$run/VOLM_8/TABDEF/TCE_PCASP.FDB" "$root/db/rules" "$root/db/demo/rules"

# Our LICON templates in the auxiliary-tables folder (the court's replace them).
[ -f "$run/VOLM_8/TABDEF/licon_planilha_contrato_por_itens.xls" ] ||
  "$build/marovia-licon-templates" "$run/VOLM_8/TABDEF" ||
  echo "LICON templates not written: LibreOffice Calc is needed for them" >&2

# The program reads VOLM.INI from its own folder, so it runs from a copy there.
cp "$build/marovia" "$run/bin/marovia"
cat > "$run/bin/VOLM.INI" <<INI
[VOLM]
Ano=$year
Caminho_Base_Dados=$data/
TERMINAL_SERVICES=N
INI
exec "$run/bin/marovia" "${MAROVIA_TOKEN:-mp}" "$user"
