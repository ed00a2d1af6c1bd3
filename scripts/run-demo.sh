#!/usr/bin/env bash
# Starts MAROVIA on demo databases (embedded engine) laid out as the program
# expects them under .run/ of the repository:
#   .run/bin/marovia, .run/bin/VOLM.INI          program and its settings file
#   .run/VOLM_8/CIDADES/DEMO/ARQ2026/VOLM2026.FDB working-year database
#   .run/VOLM_8/CIDADES/DEMO/ARQ2025/VOLM2025.FDB previous year's database
#   .run/VOLM_8/TABDEF/TCE_PCASP.FDB             rules database
#   .run/VOLM_8/TABDEF/MAROVIA_*.XML             demo court code tables
# Delete .run/ to start again from fresh demo databases.
# Usage: scripts/run-demo.sh [user name]    (BUILD_DIR selects the build folder)
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build="${BUILD_DIR:-$root/build}"
run="$root/.run"
year=2026
user="${1:-DEMO}"

stage() { printf '\n== %s\n' "$*"; }

# The program is a desktop window: without a display Qt aborts after the
# whole build, so say what is needed before anything is built.
platform="${QT_QPA_PLATFORM:-}"
if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ] && [ "${platform%%:*}" != offscreen ] &&
   [ "${platform%%:*}" != minimal ]; then
  echo "O MAROVIA precisa de uma sessão gráfica (DISPLAY ou WAYLAND_DISPLAY); para só verificar que ele inicia, rode com QT_QPA_PLATFORM=offscreen." >&2
  exit 1
fi

# The demo runs from its copy in .run/bin, which cannot be replaced while
# that copy runs (and its databases are in use): say so before anything is
# installed or built. Not an error for a program started from elsewhere.
program="$run/bin/marovia"
program_open() {
  local exe target
  target="$(realpath -m "$program")"
  for exe in /proc/[0-9]*/exe; do
    [ "$(readlink "$exe" 2>/dev/null)" = "$target" ] && return 0
  done
  return 1
}
open_message="O MAROVIA da demonstração ($program) está aberto: feche o programa e rode este comando de novo."
if program_open; then
  echo "$open_message" >&2
  exit 1
fi

stage "1/4 Pacotes do Debian (só os que faltam; o LibreOffice Calc completo e em português, que mostra a planilha de despesas numa janela) e o idioma pt_BR.UTF-8"
bash "$root/scripts/install-deps.sh" --desktop
# The program names months and week days in the machine's language, as a
# Brazilian accountant's machine does: the demo runs in pt_BR.UTF-8, made
# here when the machine lacks it (as root, like the packages above).
if ! locale -a 2>/dev/null | grep -qix 'pt_BR\.utf-\?8'; then
  dpkg-query -W -f='${Status}' locales 2>/dev/null | grep -q "install ok installed" || {
    export DEBIAN_FRONTEND=noninteractive
    apt-get update -q
    apt-get install -y -q locales
  }
  if grep -q '^# *pt_BR\.UTF-8 UTF-8' /etc/locale.gen; then
    sed -i 's/^# *\(pt_BR\.UTF-8 UTF-8\)/\1/' /etc/locale.gen
  elif ! grep -q '^pt_BR\.UTF-8 UTF-8' /etc/locale.gen; then
    echo 'pt_BR.UTF-8 UTF-8' >> /etc/locale.gen
  fi
  locale-gen
fi
stage "2/4 Configuração da compilação"
[ -f "$build/CMakeCache.txt" ] || cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo
stage "3/4 Compilação com $(nproc) núcleos (a primeira leva alguns minutos)"
cmake --build "$build" --target marovia marovia-dbtool marovia-licon-templates --parallel "$(nproc)"
stage "4/4 Bases de demonstração em $run"

data="$run/VOLM_8/CIDADES/DEMO"
previous=$((year - 1))
mkdir -p "$run/bin" "$data/ARQ$year" "$data/ARQ$previous" "$run/VOLM_8/TABDEF"
# The databases belong to the program's database user, so that its
# connections may read and write every table.
export ISC_USER="${MAROVIA_DB_USER:-TRQVOLM8}" ISC_PASSWORD="${MAROVIA_DB_PASSWORD:-wumb}"
[ -f "$data/ARQ$year/VOLM$year.FDB" ] ||
  "$build/marovia-dbtool" create "$data/ARQ$year/VOLM$year.FDB" "$root/db/accounting" "$root/db/demo/accounting"
# The previous year's, which the twelve-month fiscal reports read for the
# months before the working year: the working year's banks and accounts, its
# own rows, and its journal posted by the working year's own posting script.
[ -f "$data/ARQ$previous/VOLM$previous.FDB" ] ||
  "$build/marovia-dbtool" create "$data/ARQ$previous/VOLM$previous.FDB" "$root/db/accounting" \
    "$root/db/demo/accounting/020_demo_bancos_contas.sql" "$root/db/demo/previous-year" \
    "$root/db/demo/accounting/150_december_journal.sql"
[ -f "$run/VOLM_8/TABDEF/TCE_PCASP.FDB" ] ||
  "$build/marovia-dbtool" create "$run/VOLM_8/TABDEF/TCE_PCASP.FDB" "$root/db/rules" "$root/db/demo/rules"
# The demo court code tables (made for the demo, not the court's own) go to
# the court-tables folder the export reads; tables the user put there stay.
for table in "$root"/db/demo/tabdef/*.XML; do
  [ -f "$run/VOLM_8/TABDEF/$(basename "$table")" ] || cp "$table" "$run/VOLM_8/TABDEF/"
done

# Our LICON templates in the auxiliary-tables folder (the court's replace them).
[ -f "$run/VOLM_8/TABDEF/licon_planilha_contrato_por_itens.xls" ] ||
  "$build/marovia-licon-templates" "$run/VOLM_8/TABDEF" ||
  echo "Modelos do LICON não gravados: eles precisam do LibreOffice Calc" >&2

# The program reads VOLM.INI from its own folder, so it runs from a copy there.
# Opened meanwhile, the program keeps its copy: the same words as above.
if ! copy_error="$(cp "$build/marovia" "$program" 2>&1)"; then
  if program_open; then echo "$open_message" >&2; else echo "$copy_error" >&2; fi
  exit 1
fi
cat > "$run/bin/VOLM.INI" <<INI
[VOLM]
Ano=$year
Caminho_Base_Dados=$data/
TERMINAL_SERVICES=N
INI
echo "Pronto. Experimente \"Gerar Arquivos\": mês Dezembro, entidade 1, unidade 201001."
echo "Idioma do programa: pt_BR.UTF-8."
# The export keeps its error list in the current folder: the demo's stays in .run/bin.
cd "$run/bin"
exec env LANG=pt_BR.UTF-8 LC_ALL=pt_BR.UTF-8 LANGUAGE=pt_BR "$program" "${MAROVIA_TOKEN:-mp}" "$user"
