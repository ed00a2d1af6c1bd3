#!/usr/bin/env bash
# The write check of scripts/lint.sh on samples: each line below that writes
# a file outside the safe-save routine must fail the check on its own, and
# the reading forms beside them must pass. The lint runs on a copy of itself
# over a small source tree of one sample at a time.
# Usage: scripts/lint_test.sh   (ctest runs it under the platform label)
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
mkdir -p "$work/scripts" "$work/src/forms"
cp "$root/scripts/lint.sh" "$work/scripts/lint.sh"
sample="$work/src/forms/Sample.cpp"

# One form per line: what writes, as code would spell it.
writes=(
  'f.open(QIODevice::WriteOnly);'
  'f.open(QFile::WriteOnly);'
  'f.open(QIODeviceBase::WriteOnly | QIODeviceBase::Truncate);'
  'f.open(QFileDevice::Append);'
  'f.open(QIODevice::OpenModeFlag::ReadWrite);'
  'f.open(QIODevice::OpenModeFlag(2));'
  'f.open(QIODevice::OpenMode(0x2));'
  'f.open(static_cast<QIODevice::OpenModeFlag>(2));'
  'QSaveFile out(path);'
  'QSettings ini(path, QSettings::IniFormat);'
  'printer.setOutputFileName(path);'
  'QImageWriter writer(path);'
  'QPdfWriter writer(path);'
  'auto* writer = new QPdfWriter(path);'
  'auto writer = std::make_unique<QPdfWriter>(path);'
  'image.save(path);'
  'widget->grab().save(path, "PNG");'
  'std::filesystem::copy_file(from, to);'
  'fs::copy_file(from, to, fs::copy_options::overwrite_existing);'
  'QFile::copy(from, to);'
  'QFile(from).copy(to);'
  'QFile source(from); source.copy(to);'
  'const int fd = ::open(path, O_WRONLY | O_CREAT, 0644);'
  'const int fd = ::open(path, 65, 0644);'
  'const int fd = open(name.constData(), 0101);'
  'const int fd = ::open(qPrintable(path), 0x241, 0644);'
  'const int fd = creat(path, 0644);'
  'FILE* out = fopen(path, "w");'
  'std::ofstream out(path);'
  'ofstream out(path);'
  'std::fstream io(path);'
  'std::wofstream out(path);'
)

# What only reads, or writes no file: the check lets each pass.
reads=(
  'f.open(QIODevice::ReadOnly | QIODevice::Text);'
  'std::ifstream in(path);'
  'painter.save();'
  'painter->save();'
  'const QPixmap part = glyph.copy(0, 0, 16, 16);'
  'const int fd = ::open(path, O_RDONLY | O_CLOEXEC);'
  'const int fd = ::open(path, 0);'
  'connection.open();'
  'workbook->open(path);'
  'QPdfWriter writer(&buffer);'
  'QFileInfo info(path);'
  '// f.open(QIODevice::WriteOnly) as a comment shows it'
)

lint() {
  bash "$work/scripts/lint.sh" file_writes
}

failures=0
for code in "${writes[@]}"; do
  printf '%s\n' "$code" >"$sample"
  if output="$(lint 2>&1)"; then
    echo "not caught: $code"
    failures=$((failures + 1))
  elif [[ "$output" != *"src/forms/Sample.cpp:1:"* ]]; then
    echo "caught without naming the line: $code"$'\n'"$output"
    failures=$((failures + 1))
  fi
done
for code in "${reads[@]}"; do
  printf '%s\n' "$code" >"$sample"
  if ! output="$(lint 2>&1)"; then
    echo "refused a line that writes no file: $code"$'\n'"$output"
    failures=$((failures + 1))
  fi
done

# The allow-list still lets its own lines through, and only in their file.
mkdir -p "$work/src/sagres"
allowed='        if (f.open(QIODevice::WriteOnly | QIODevice::Truncate)) f.write(texto);'
printf '%s\n' "$allowed" >"$work/src/sagres/GeradoresForaDaRemessa.cpp"
printf '\n' >"$sample"
if ! output="$(lint 2>&1)"; then
  echo "refused an allowed line: $output"
  failures=$((failures + 1))
fi
printf '%s\n' "$allowed" >"$sample"
if lint >/dev/null 2>&1; then
  echo "an allowed line passed outside its file"
  failures=$((failures + 1))
fi

((failures == 0)) && echo "lint write check: every sample judged as expected"
exit $((failures > 0))
