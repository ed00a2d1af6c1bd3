#!/usr/bin/env bash
# Checks of the program's sources that a compiler does not make. Each check
# is one function named check_<what>, listed in `checks` below; it prints
# every offending line as file:line: text and returns non-zero when it found
# one. Usage: scripts/lint.sh [check...]   (no argument: every check)
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
cd "$root"

# The program's own sources: tests, benchmarks and tools write fixtures and
# figures, not files for the user.
program_sources() {
  find src \( -name '*.cpp' -o -name '*.cxx' -o -name '*.h' \) -print0 | sort -z
}

# Every file written for the user goes through the safe-save routine
# (src/platform/sys/SafeSave), which is the only code that opens a file for
# writing. A line that opens, creates or copies a file in another way fails
# the check unless the allow-list below names its file and a piece of it.
file_write_patterns=(
  'QSaveFile'
  'std::(o|)fstream'
  '\bfopen\s*\('
  'QIODevice::(WriteOnly|ReadWrite|Append|Truncate)'
  '\bO_(WRONLY|RDWR|CREAT|TRUNC|APPEND)\b'
  '\bcreat\s*\('
  'QFile::copy\b'
  '\bQSettings\b'
  'setOutputFileName'
  'QPdfWriter\s+\w+\s*\(\s*[^&)]'
)
# What is not a user file, as "file|piece of the line", each with its reason:
file_write_allow=(
  # The office's private profile in its own temporary folder, removed with
  # the office: the office's setting, never a file of the user's.
  'src/platform/sheet/lo/UnoEngine.cxx|perfil não criado'
  # The office's standard input and output in the child, pointed at
  # /dev/null: no file is written.
  'src/platform/sheet/lo/UnoEngine.cxx|"/dev/null"'
  # The debug dumps of the two current-account statements, written only when
  # the installation names a folder for support ([MAROVIA] PASTA_SQL_CC).
  'src/sagres/GeradoresForaDaRemessa.cpp|QIODevice::WriteOnly | QIODevice::Truncate'
)

check_file_writes() {
  local pattern allowed found=0 file line text entry
  pattern="$(IFS='|'; echo "${file_write_patterns[*]}")"
  while IFS= read -r -d '' file; do
    [[ "$file" == src/platform/sys/SafeSave.* ]] && continue
    while IFS=: read -r line text; do
      # A comment that names a pattern writes nothing.
      [[ "$text" =~ ^[[:space:]]*// ]] && continue
      allowed=0
      for entry in "${file_write_allow[@]}"; do
        if [[ "$file" == "${entry%%|*}" && "$text" == *"${entry#*|}"* ]]; then
          allowed=1
          break
        fi
      done
      ((allowed)) && continue
      echo "$file:$line: opens a file for writing outside the safe-save routine:$text"
      found=1
    done < <(grep -nP -- "$pattern" "$file" || true)
  done < <(program_sources)
  return "$found"
}

checks=("$@")
((${#checks[@]})) || checks=(file_writes)
status=0
for check in "${checks[@]}"; do
  if ! declare -F "check_$check" >/dev/null; then
    echo "unknown check: $check" >&2
    exit 2
  fi
  echo "== lint: $check"
  "check_$check" || status=1
done
exit "$status"
