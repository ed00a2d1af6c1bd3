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
  'std::rename(from, to);'
  '::rename(from, to);'
  'rename(from, to);'
  'QFile::rename(from, to);'
  'QFile source(from); source.rename(to);'
  'QDir(folder).rename(from, to);'
  'std::filesystem::rename(from, to);'
  'std::filesystem::copy(from, to);'
  'fs::copy(from, to, fs::copy_options::recursive);'
  'std::filebuf buffer; buffer.open(path, std::ios::out);'
  'buffer.open(path, std::ios_base::binary | std::ios_base::app);'
  'FILE* out = freopen(path, "w", stdout);'
  'FILE* out = fopen64(path, "r+");'
  'const int fd = openat(folder, name, O_WRONLY | O_CREAT, 0600);'
  'const int fd = ::openat(folder, name, 0101, 0600);'
  'f.open(QIODevice::OpenMode::fromInt(2));'
  'using enum QIODevice::OpenModeFlag; f.open(WriteOnly);'
  'QFile::resize(path, 0);'
  'QFile log(path); log.resize(0);'
  'std::filesystem::resize_file(path, 0);'
  '::truncate(path, 0);'
  'ftruncate(fd, 0);'
  'const int fd = mkstemp(name.data());'
  'QFile::link(target, path);'
  'QFile(target).link(path);'
  'FILE* pipe = popen(command, "w");'
  $'f.open(QIODevice::\n       WriteOnly);'
  $'const int fd = ::open(path,\n                     65, 0644);'
  $'FILE* pipe = popen(command,\n                   "w");'
  $'QFile::\n    copy(from, to);'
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
  '/* a block comment: std::rename(from, to); */'
  'text.truncate(10);'
  'values.resize(18);'
  'FILE* pipe = popen(command, "r");'
  'std::istringstream in(text, std::ios::in);'
  'const int folder = openat(parent, name, O_RDONLY | O_DIRECTORY | O_CLOEXEC);'
  $'f.open(QIODevice::ReadOnly |\n       QIODevice::Text);'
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
